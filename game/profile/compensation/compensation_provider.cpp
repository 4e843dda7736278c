/*
 * Turns the uids waiting in the compensation model into payouts and starts the personal
 * compensation when the town is entered. OnRun pairs each config group that has a module with a
 * module ready to collect, hands the listed items to those modules and then completes them without
 * waiting. OnMessage later finds the personal module in the same pairs, so the pairs are filled
 * before the subscription is made. OnRelease lets go of modules, config and subscription together.
 */
#include "game/profile/compensation/compensation_provider.h"

#include "game/core/global/global.h"
#include "game/core/providers/base_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/profile/compensation/compensation_config.h"
#include "game/profile/compensation/compensation_model.h"
#include "game/profile/compensation/compensation_module.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

class CompensationProvider final : public BaseProvider, public ICompensationProvider {
  Task<> OnRun() override {
    _compensationConfig = co_await TryLoadAssetCommand<ICompensationConfig>("ICompensationConfig").Execute();
    if (!_compensationConfig) throw NotFoundError("The content has no ICompensationConfig");

    for (const Ref<CompensationGroup>& group : _compensationConfig->Groups()) {
      Ref<ICompensationModule> module = group->Module();
      if (!module) continue;
      // The module belongs to the loaded config, so a clone does the collecting and the config's
      // own stays unused. The group is set before Initialize so that it is already there when the
      // module starts up. Other kinds of module are used as they are.
      if (const auto base = As<BaseCompensationModule>(module)) {
        module = base->Clone();
        Cast<BaseCompensationModule>(module)->SetCompensationGroup(group);
      }
      co_await module->Initialize();
      _groupToModule.emplace_back(group, module);
    }
    _subscription = Message::Location::Transition::Subscribe(this, &CompensationProvider::OnMessage);

    const auto list = ProfileServiceUtility::GetModel<ICompensationModel>();
    // The list is copied because completing a group strikes its uids off the stored one.
    const std::vector<std::string> uids = list ? *list->ItemUIds() : std::vector<std::string>{};
    for (const std::string& uid : uids) {
      const auto [item, group] = _compensationConfig->GetItem(uid);
      if (!item) continue;
      if (const auto module = ModuleOf(group)) module->CompensateItem(*item);
    }
    // One listed uid is enough to complete every module, also those that collected nothing. OnRun
    // does not wait for it, so startup is not held up while rewards are shown.
    if (!uids.empty()) CompleteCompensation().Forget();
  }

  void OnRelease() override {
    for (const auto& [group, module] : _groupToModule) module->Release();
    _groupToModule.clear();
    _compensationConfig = nullptr;
    _subscription = {};
  }

  Ref<ICompensationModule> ModuleOf(const Ref<CompensationGroup>& group) const {
    // Answers null for a group that OnRun skipped for having no module.
    for (const auto& [held, module] : _groupToModule)
      if (held == group) return module;
    return nullptr;
  }

  // Each group in turn, its uids struck off the list in the write of its goods; a failure leaves the uids of the rest
  // listed for the next start.
  Task<> CompleteCompensation() {
    // A copy, since OnRelease may clear the member during an await; it also keeps the modules
    // referenced until the loop ends.
    const auto modules = _groupToModule;
    for (const auto& [group, module] : modules) co_await module->CompleteCompensation();
  }

  void OnMessage(const Message::Location::Transition& message) {
    if (message.TransitionType != LocationStateTransition::Enter ||
        message.LocationUid != Global::Config::TownLocation()->Uid())
      return;
    for (const auto& [group, module] : _groupToModule)
      if (const auto personal = As<IPersonalCompensationModule>(module)) {
        // Just the first personal module in group order runs; the return leaves any later one out.
        personal->Compensate().Forget();
        return;
      }
  }

  Ref<ICompensationConfig> _compensationConfig;
  // The groups in their order, each with its module.
  std::vector<std::pair<Ref<CompensationGroup>, Ref<ICompensationModule>>> _groupToModule;
  Subscription _subscription;

  STORED(CompensationProvider, BaseProvider);
};

REGISTER_STORED(CompensationProvider);

}  // namespace Tidewell
