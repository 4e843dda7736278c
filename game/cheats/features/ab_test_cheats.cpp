/*
 * Lets a tester edit a private copy of the forced A/B cohorts in a popup and then write it back in
 * one of two ways. The cheat starts the command, which copies both maps into the popup's model
 * together with the two static apply functions. The popup edits its own copy and rebuilds both
 * lists after every change. An apply button hands the whole edited map to its function and hides
 * the popup; from there the work goes on without the popup, ending in a reload.
 */
#include <functional>

#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/scene/scene_object.h"
#include "game/cheats/features/ab_test_cheat_commands.h"
#include "game/cheats/state/state_cheat_commands.h"
#include "game/core/session/session.h"
#include "game/network/commands/reload_game_command.h"
#include "game/network/network_service.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/cheats/cheats.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

using Cohorts = IAbTestingModel::Cohorts;
using ApplyCohorts = std::function<Task<>(Cohorts)>;
using AbTestPair = std::pair<std::string, int>;

class AbTestUpdatingPopupModel final : public BaseUiElementModel {
public:
  Cohorts AbTests;
  Cohorts DebugAbTests;
  // Held as functions so that the popup calls back without naming the command; an empty one is
  // skipped when its button is pressed.
  ApplyCohorts ApplyAbTests;
  ApplyCohorts ApplyClearAbTests;
};

class AbTestItemModel final : public BaseUiElementModel {
public:
  bool Removable = false;
  AbTestPair AbTest;
  std::function<void(AbTestPair)> RemoveAbTest;
};

// One cohort: its test, its number and, for a forced one, the button that drops it.
class AbTestItem final : public BaseUiElement<AbTestItemModel> {
  void OnShow() override {
    _uid->SetText(Model()->AbTest.first);
    _cohort->SetText(std::to_string(Model()->AbTest.second));
    _removeButton->Owner()->SetActive(Model()->Removable);
    // Only forced cohorts get a handler. For the others the button's object is inactive and
    // nothing is subscribed.
    if (Model()->Removable) EngineEvents() += _removeButton->OnClick.Subscribe(this, &AbTestItem::Remove);
  }

  void Remove() {
    if (Model()->RemoveAbTest) Model()->RemoveAbTest(Model()->AbTest);
  }

  Ref<TextTarget> _uid;
  Ref<TextTarget> _cohort;
  Ref<Button> _removeButton;

  STORED(AbTestItem, BaseUiElement, _uid, _cohort, _removeButton);
};

// The cohorts in effect above, the forced ones below; forced ones are added, replaced and dropped here, and written
// only by one of the two apply buttons.
class AbTestUpdatingPopup final : public BaseUiElement<AbTestUpdatingPopupModel> {
  void OnShow() override {
    _abTests = Model()->AbTests;
    _debugAbTests = Model()->DebugAbTests;
    UpdateAbTestItems();
    EngineEvents() += _addAbTestButton->OnClick.Subscribe(this, &AbTestUpdatingPopup::AddAbTest);
    EngineEvents() += _applyAbTestsButton->OnClick.Subscribe(this, &AbTestUpdatingPopup::ApplyAbTests);
    EngineEvents() += _applyClearAbTestsButton->OnClick.Subscribe(this, &AbTestUpdatingPopup::ApplyClearAbTests);
  }

  void OnHide() override {
    // The next show copies both maps from the model again, so edits that were not applied end
    // here.
    _abTests = {};
    _debugAbTests = {};
  }

  void AddAbTest() {
    const std::string& uid = _newAbTestUidInputField->Text();
    const auto cohort = ParseInteger(_newAbTestCohortInputField->Text());
    // The number is checked against the int range before the cast below, which would otherwise
    // change it: 3000000000 is refused, not wrapped. A refused entry leaves the map and the lists
    // as they were.
    if (uid.empty() || !cohort || *cohort < INT32_MIN || *cohort > INT32_MAX) return;
    // Adding a uid that is already forced replaces its cohort: "shop" with 2, then "shop" with 3,
    // leaves one row showing 3.
    _debugAbTests[uid] = static_cast<int>(*cohort);
    UpdateAbTestItems();
  }

  // The pair comes by value because the rebuild below replaces the row models, and the caller's
  // pair lives in one of them.
  void RemoveAbTest(AbTestPair test) {
    _debugAbTests.erase(test.first);
    UpdateAbTestItems();
  }

  void ApplyAbTests() {
    // The full map is passed, not the changes, so a dropped cohort is simply absent from it; an
    // empty map is passed on as well.
    if (Model()->ApplyAbTests) Model()->ApplyAbTests(_debugAbTests).Forget();
    Hide();
  }

  void ApplyClearAbTests() {
    if (Model()->ApplyClearAbTests) Model()->ApplyClearAbTests(_debugAbTests).Forget();
    Hide();
  }

  void UpdateAbTestItems() {
    // The row callbacks hold the popup weakly. A strong reference would close a ring, popup to
    // list to row model to callback and back to the popup, and could keep all of them alive.
    const Weak<AbTestUpdatingPopup> self(Ref<AbTestUpdatingPopup>(this));
    const auto lines = [&](const Cohorts& tests, bool removable) {
      std::vector<Ref<AbTestItemModel>> models;
      for (const auto& [uid, cohort] : tests) {
        const auto line = models.emplace_back(New<AbTestItemModel>());
        line->Removable = removable;
        line->AbTest = {uid, cohort};
        line->RemoveAbTest = [self](AbTestPair test) {
          // Lock() gives a strong reference for the length of the call, so the popup can't go away
          // while it rebuilds its lists; once the popup is gone, the press does nothing.
          if (const auto popup = self.Lock()) popup->RemoveAbTest(std::move(test));
        };
      }
      return models;
    };
    _abTestItems->SetData(_abTestItemPrefab, lines(_abTests, false));
    _debugAbTestItems->SetData(_abTestItemPrefab, lines(_debugAbTests, true));
  }

  Cohorts _abTests;
  Cohorts _debugAbTests;
  Ref<InputField> _newAbTestUidInputField;
  Ref<InputField> _newAbTestCohortInputField;
  Ref<Button> _addAbTestButton;
  Ref<Button> _applyAbTestsButton;
  Ref<Button> _applyClearAbTestsButton;
  Ref<ListTarget> _abTestItems;
  Ref<ListTarget> _debugAbTestItems;
  Ref<AbTestItem> _abTestItemPrefab;

  STORED(AbTestUpdatingPopup, BaseUiElement, _newAbTestUidInputField, _newAbTestCohortInputField, _addAbTestButton,
         _applyAbTestsButton, _applyClearAbTestsButton, _abTestItems, _debugAbTestItems, _abTestItemPrefab);
};

namespace {

TimeSpan ReloadDelay() { return FromSeconds(UpdateAbTestsCheatCommand::DELAY_SECONDS); }

}  // namespace

Task<> UpdateAbTestsCheatCommand::Execute(this UpdateAbTestsCheatCommand) {
  const auto testing = ProfileServiceUtility::GetModel<IAbTestingModel>();
  const auto model = New<AbTestUpdatingPopupModel>();
  // Both maps are copied out of the player's model, so editing in the popup leaves the player's
  // own cohorts alone until an apply function runs.
  model->AbTests = *testing->AbTests();
  model->DebugAbTests = *testing->DebugAbTests();
  model->ApplyAbTests = &UpdateAbTestsCheatCommand::ApplyAbTests;
  model->ApplyClearAbTests = &UpdateAbTestsCheatCommand::ApplyClearAbTests;
  co_await ShowElementCommand(model, true).Execute();
}

Task<> UpdateAbTestsCheatCommand::ApplyAbTests(Cohorts debugAbTests) {
  co_await UpdateModelCommand<IAbTestingModel>([debugAbTests](const Ref<IAbTestingModel>& model) {
    model->SetDebugAbTests(debugAbTests);
    // The flush comes after the set and within the same update, so that the data it sends can
    // include the new cohorts.
    Session::Service::Get<INetworkService>()->FlushNetworkData();
  }).Execute();
  ReloadGameCommand(ReloadDelay()).Execute().Forget();
}

Task<> UpdateAbTestsCheatCommand::ApplyClearAbTests(Cohorts debugAbTests) {
  // Saved before the clear starts, while the model is still there to take them; the awaited
  // command then clears the state and gets the same reload delay.
  ProfileServiceUtility::GetModel<IAbTestingModel>()->SaveDebugAbTests(debugAbTests);
  co_await ClearStateCheatCommand(ReloadDelay()).Execute();
}

class UpdateAbTestsCheat final : public BaseCheat {
  void Use() override { UpdateAbTestsCheatCommand().Execute().Forget(); }

  STORED(UpdateAbTestsCheat, BaseCheat);
};

REGISTER_STORED(AbTestItem);
REGISTER_STORED(AbTestUpdatingPopup);
REGISTER_STORED(UpdateAbTestsCheat);

}  // namespace Tidewell
