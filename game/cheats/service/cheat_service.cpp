/*
 * Decides at start whether this player gets the testers' tools and, if so, loads and shows them.
 * OnRun checks the player against the server's list and the state's flag, then collects the cheats
 * from their configs, sorts them into categories and shows the cheat button. Cheat values set by
 * the tools are kept in one map, which the rest of the game reads through GetCheat. The debug
 * model carries events to the button's element, and its presence also tells the console's loading
 * whether the service is still in use.
 */
#include <algorithm>
#include <map>

#include "base/text/text.h"
#include "engine/scene/scene_object.h"
#include "game/cheats/debug/debug_ui.h"
#include "game/core/collections/data_container.h"
#include "game/core/collections/maps.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/network/network_service.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/cheats/cheats.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/localization/i_localization_service.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

// The testers' tools. The server lists the testers by player id in "repus"; for everyone else they do not exist.
class CheatService final : public BaseService, public ICheatService {
  static constexpr const char* REPUS_KEY = "repus";

  Task<> OnRun() override {
    // Made before the tester check, so that AbstractContainer has something to return for ordinary
    // players too.
    _abstractContainer = New<DataContainer>();
    const auto state = Session::Service::Get<IProfileService>()->GetModel<IStateModel>();
    const std::string playerId = state ? state->CurrentId() : "";

    const auto testers = Session::Service::Get<INetworkService>()->TryGetVariable(REPUS_KEY);
    // Without the server's variable the run ends here, before the state's own flag is looked at.
    if (!testers) co_return;
    const auto listed = Split(*testers, ",");
    // Whole entries are compared, so the id "12" is found in "7,12" but not in "7,123".
    const bool isTester = std::ranges::find(listed, playerId) != listed.end();
    if (!isTester && !(state && state->IsCheatEnabled())) co_return;
    // Set before the first co_await, so SetCheat already keeps values while the configs are still
    // loading.
    _isCheatEnabled = true;

    // Must exist before CreateConsole starts, which takes a null model to mean that the service
    // was released.
    _debugUiElementModel = New<DebugUiElementModel>();
    _debugUiElementModel->CheatsService = Ref<ICheatService>(Ref(this));
    // Not awaited: the console may load slowly or fail without holding up the cheat button.
    CreateConsole().Forget();

    const auto localization = co_await Session::Service::RunAndGet<ILocalizationService>();
    _languageChanged = localization->LanguageChangedEvent().Subscribe(this, &CheatService::OnChangeLanguage);

    Cheats cheats;
    for (const AssetReference& reference : _cheatConfigReferences) {
      const auto config = co_await Load<ICheatConfig>(reference, Global::GLOBAL_RELEASE_TRIGGER);
      std::ranges::copy(config->GetCheats(), std::back_inserter(cheats));
    }
    const auto categories =
        co_await Load<ICheatCategoryConfig>(_cheatCategoryConfigReference, Global::GLOBAL_RELEASE_TRIGGER);
    if (!categories) throw std::runtime_error("The cheat category config is missing");
    // Built only once every config is loaded, since the categories are made from the full list of
    // cheats.
    _cheatCategories = BuildCheatCategories(cheats, *categories);

    ShowElementCommand(_debugUiElementModel, true, categories->CheatButtonReference()).Execute().Forget();
  }

  // The log's view for testers, kept across scene loads; a failure leaves the tools as they are.
  Task<> CreateConsole() {
    if (!_consolePrefab.IsSet()) co_return;
    try {
      const auto console = co_await CustomInstantiate(_consolePrefab, nullptr, true, Global::GLOBAL_RELEASE_TRIGGER);
      // The service was released while the prefab loaded. OnRelease had no console to destroy at
      // that time, so the new one is destroyed here.
      if (!_debugUiElementModel) {
        console->Destroy();
        co_return;
      }
      console->KeepOnSceneLoad();
      _consoleObject = console;
    } catch (const std::exception& error) {
      Log::Exception(error);
    }
  }

  void OnRelease() override {
    if (const auto console = std::exchange(_consoleObject, nullptr)) console->Destroy();
    _languageChanged.Reset();
    _debugUiElementModel = nullptr;
    _cheatParameters.clear();
    _cheatCategories.clear();
  }

  void OnChangeLanguage() {
    if (_debugUiElementModel) _debugUiElementModel->OnChangeLanguage.Invoke();
  }

  bool IsCheatEnabled() const override { return _isCheatEnabled; }
  // A parameter that was never set gives the default value, so callers need not ask first whether
  // the cheats are enabled.
  CheatValue GetCheat(CheatParameters parameter) const override {
    return GetValueOrDefault(_cheatParameters, parameter);
  }
  Ref<IDataContainer> AbstractContainer() const override { return _abstractContainer; }

  void SetCheat(CheatParameters parameter, CheatValue value) override {
    // Dropped without notice for players who are not testers, so GetCheat goes on giving them
    // defaults.
    if (_isCheatEnabled) _cheatParameters[parameter] = std::move(value);
  }

  // One at a time, as every button's popup; while it is open, the button brings it back to its categories.
  void ShowDebugPopup() override {
    const auto model = New<DebugPopupModel>();
    model->Categories = _cheatCategories;
    ShowOrReturn(model).Forget();
  }

  // On a first press the element shown carries the model passed in, and nothing more happens. If
  // the popup was already open, the element carries its older model; the two differ, and the older
  // one is told to go back to its categories.
  static Task<> ShowOrReturn(Ref<DebugPopupModel> model) {
    const auto shown = co_await ShowElementCommand(model, true).Execute();
    const auto open = shown ? As<DebugPopupModel>(shown->Model()) : nullptr;
    if (open && open != model) open->BackToCategories.Invoke();
  }

  void ToggleCheatGroup(CheatGroup group) override {
    // There is no model for ordinary players or after a release, and the call then does nothing.
    if (_debugUiElementModel) _debugUiElementModel->OnGroupEnabled.Invoke(group);
  }

  std::vector<AssetReference> _cheatConfigReferences;
  AssetReference _cheatCategoryConfigReference;
  AssetReference _consolePrefab;

  bool _isCheatEnabled = false;
  std::map<CheatParameters, CheatValue> _cheatParameters;
  CheatCategories _cheatCategories;
  Ref<DebugUiElementModel> _debugUiElementModel;
  Ref<IDataContainer> _abstractContainer;
  Subscription _languageChanged;
  Ref<SceneObject> _consoleObject;

  STORED(CheatService, BaseService, _cheatConfigReferences, _cheatCategoryConfigReference, _consolePrefab);
};

REGISTER_STORED(CheatService);

}  // namespace Tidewell
