/*
 * Creates the module of skin choices when the service runs, releases it with the service, and
 * switches the assets of the active skins off and on. SkinActivationProvider makes those switches
 * steps of a process list, with its stored flag choosing the direction. The service remembers
 * whether a switch-off was asked for, and resumes nothing before that.
 */
#include "game/economy/skins/skin_service.h"

#include "game/core/providers/base_provider.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/economy/skins/selectable_skins_module.h"
#include "game/economy/skins/skin_commands.h"

namespace Tidewell {

class SkinService final : public BaseService, public ISkinService {
public:
  // Null until the service runs and again after its release.
  const Ref<SelectableSkinsModule>& GetSelectableSkinsModule() const override { return _selectableSkinsModule; }

  Task<> DeactivateActiveSkins() override {
    _hasDeactivated = true;
    return DeactivateSkinsCommand{_selectableSkinsModule->ActiveSkinUids()}.Execute();
  }

  // Those that are chosen by now.
  Task<> ActivateDeactivatedSkins() override {
    return _hasDeactivated ? ActivateSkinsCommand{_selectableSkinsModule->ActiveSkinUids()}.Execute() : Task<>();
  }

private:
  Task<> OnRun() override {
    // The field is set before the module has loaded its config, so a query in between meets an
    // empty list.
    _selectableSkinsModule = New<SelectableSkinsModule>();
    return _selectableSkinsModule->Initialize();
  }

  void OnRelease() override {
    // The field is emptied before the release, so the service no longer hands out a module that is
    // being released. A service that never ran has nothing to release.
    if (const auto module = std::exchange(_selectableSkinsModule, nullptr)) module->Release();
    _hasDeactivated = false;
  }

  Ref<SelectableSkinsModule> _selectableSkinsModule;
  bool _hasDeactivated = false;

  STORED(SkinService, BaseService);
};

// Switches the chosen skins off, or on again, at its place in a process list.
class SkinActivationProvider final : public BaseProvider, public IDaemonProvider {
  Task<> OnRun() override {
    const auto service = Session::Service::Get<ISkinService>();
    return _activateSkins ? service->ActivateDeactivatedSkins() : service->DeactivateActiveSkins();
  }

  bool _activateSkins = false;

  STORED(SkinActivationProvider, BaseProvider, _activateSkins);
};

REGISTER_STORED(SkinService);
REGISTER_STORED(SkinActivationProvider);

}  // namespace Tidewell
