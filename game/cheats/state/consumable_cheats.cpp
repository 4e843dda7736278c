/*
 * Carries out the testers' changes to the player's goods, from the cheats in the menu through
 * commands to two popups. The cheats hold settings and pass them to a command, which either
 * changes counts directly or fills a model and shows its popup. In both popups Refresh checks the
 * input and stores a target uid and count, and Apply sends that target to the consumables
 * commands. Changes are marked with the same source name, and those that take away go through
 * LimitedDelta first.
 */
#include <algorithm>
#include <limits>

#include "base/text/text.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/dropdown.h"
#include "engine/canvas/controls/input_field.h"
#include "game/cheats/state/consumable_cheat_commands.h"
#include "game/core/global/global.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/storage/storage_kind.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/services/cheats/cheats.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// With 3 held, -10 becomes -3, -2 stays -2 and 5 stays 5. A held count below 0 is taken as 0, so
// nothing can then be taken away.
int ConsumableCheats::LimitedDelta(int delta, int held) { return std::max(delta, -std::max(held, 0)); }

Task<> ClearConsumablesCheatCommand::Execute(this ClearConsumablesCheatCommand) {
  // The three currencies are listed by name, so they are set to 0 whatever the storages report.
  std::vector<ConsumableAmount> zeros = {{Global::Config::Consumable::GetCoinConfig(), 0},
                                         {Global::Config::Consumable::GetDiamondConfig(), 0},
                                         {Global::Config::Consumable::GetEnergyConfig(), 0}};
  const ConsumableCounts held = co_await ConsumableUtility::GetAvailableConsumables(Global::Config::Kind::AnyStorage());
  for (const ConsumableCount& count : held)
    zeros.push_back({co_await LoadConsumableConfigCommand<ConsumableConfig>(count.Uid).Execute(), 0});
  // Everything goes out in one command, after all the configs have been loaded, so a failed load
  // changes no count.
  co_await SetConsumablesCommand{.Consumables = std::move(zeros), .SourceActionName = ConsumableCheats::Source}
      .Execute();
}

// The command is taken by value, so the coroutine owns its copy. Callers run it on a temporary and
// forget the task; a reference would dangle once the coroutine waits.
Task<> UpdateConsumablesCheatCommand::Execute(this UpdateConsumablesCheatCommand self) {
  if (!self._consumableConfig) co_return;
  const int held = ConsumableUtility::GetConsumableCount(self._consumableConfig->Uid());
  const int count = ConsumableCheats::LimitedDelta(self._count, held);
  // Covers a delta of 0 as well as taking away from a good the player does not hold: no command is
  // sent for a change of nothing.
  if (count == 0) co_return;
  co_await AddConsumablesCommand{.Consumables = {{self._consumableConfig, count}},
                                 .SourceActionName = ConsumableCheats::Source}
      .Execute();
}

Task<> ChangeConsumableCheatCommand::Execute(this ChangeConsumableCheatCommand self) {
  const auto model = New<ChangeConsumablePopupModel>();
  // The list can be moved out, because self is the coroutine's own copy and is not used for it
  // again.
  model->ConsumableUids = std::move(self._consumableUids);
  model->PredefinedQuantity = self.PredefinedQuantity;
  model->IsQuantityAdditive = self.IsQuantityAdditive;
  model->AllowQuantityInput = self.AllowQuantityInput;
  co_await ShowElementCommand(model, true).Execute();
}

Task<> AddConsumableCheatCommand::Execute(this AddConsumableCheatCommand self) {
  co_await ShowElementCommand(New<AddConsumablePopupModel>(), true, self._viewReference).Execute();
}

// Sets every currency and every stored good to 0.
class ClearConsumablesCheat final : public BaseCheat {
  void Use() override { ClearConsumablesCheatCommand().Execute().Forget(); }

  STORED(ClearConsumablesCheat, BaseCheat);
};

class UpdateConsumableCheat final : public BaseCheat {
public:
  // Returns one message per problem; an empty list means the settings are complete.
  std::vector<std::string> Validate() const {
    if (_consumableConfig) return {};
    return {"_consumableConfig: the cheat needs the good it changes"};
  }

private:
  // Needs no null check of its own: the command returns at once when it has no config.
  void Use() override { UpdateConsumablesCheatCommand(_consumableConfig, _countDelta).Execute().Forget(); }

  Ref<ConsumableConfig> _consumableConfig;
  // Negative takes away, limited to what is held when the command runs.
  int32_t _countDelta = 0;

  STORED(UpdateConsumableCheat, BaseCheat, _consumableConfig, _countDelta);
};

// Opens the testers' popup that sets or adds to one good's count, by an amount given or typed in.
class ShowChangeConsumablePopupCheat final : public BaseCheat {
public:
  std::vector<std::string> Validate() const {
    if (_consumableConfig) return {};
    return {"_consumableConfig: the cheat needs the good it changes"};
  }

private:
  void Use() override {
    // Checked here because the uid is read from the config before there is any command to refuse a
    // missing one.
    if (!_consumableConfig) return;
    ChangeConsumableCheatCommand command({_consumableConfig->Uid()});
    // All three settings are copied, because the command's own flags start as false while this
    // cheat's start as true.
    command.PredefinedQuantity = _predefinedQuantity;
    command.IsQuantityAdditive = _isQuantityAdditive;
    command.AllowQuantityInput = _allowQuantityInput;
    command.Execute().Forget();
  }

  Ref<ConsumableConfig> _consumableConfig;
  int32_t _predefinedQuantity = 0;
  bool _isQuantityAdditive = true;
  bool _allowQuantityInput = true;

  STORED(ShowChangeConsumablePopupCheat, BaseCheat, _consumableConfig, _predefinedQuantity, _isQuantityAdditive,
         _allowQuantityInput);
};

// A popup for whatever the player holds in a storage, in the storage's order.
class ChangeStorageConsumablePopupCheat final : public BaseCheat {
public:
  std::vector<std::string> Validate() const {
    if (!_storageKind.IsNothing()) return {};
    return {"_storageKind: the cheat needs the storage it lists"};
  }

private:
  void Use() override { Show().Forget(); }

  Task<> Show() const {
    // The list is read when the cheat is used, so it shows the storage as it is then. An empty
    // storage gives a popup without choices, where Refresh keeps the apply button off.
    const ConsumableCounts held = co_await ConsumableUtility::GetAvailableConsumables(_storageKind);
    std::vector<std::string> uids;
    for (const ConsumableCount& count : held) uids.push_back(count.Uid);
    ChangeConsumableCheatCommand command(std::move(uids));
    command.PredefinedQuantity = _predefinedQuantity;
    command.IsQuantityAdditive = _isQuantityAdditive;
    command.AllowQuantityInput = _allowQuantityInput;
    co_await command.Execute();
  }

  StorageKind _storageKind;
  int32_t _predefinedQuantity = 0;
  bool _isQuantityAdditive = true;
  bool _allowQuantityInput = true;

  STORED(ChangeStorageConsumablePopupCheat, BaseCheat, _storageKind, _predefinedQuantity, _isQuantityAdditive,
         _allowQuantityInput);
};

// Unlike the cheats above, this one names the view to show, and the command passes it on with an
// empty model.
class AddConsumablePopupCheat final : public BaseCheat {
  void Use() override { AddConsumableCheatCommand(_viewReference).Execute().Forget(); }

  AssetReference _viewReference;

  STORED(AddConsumablePopupCheat, BaseCheat, _viewReference);
};

namespace {

// Refuses a number outside 32 bits instead of letting the cast change it: "3000000000" is above
// 2147483647 and gives nullopt.
std::optional<int32_t> ParseCount(const std::string& text) {
  const auto value = ParseInteger(text);
  if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(*value);
}

}  // namespace

// Sets, or adds to, the count of one of the model's consumables. The result is the total the player will hold.
class ChangeConsumablePopup final : public BaseUiElement<ChangeConsumablePopupModel> {
  void OnShow() override {
    const auto& model = Model();
    _consumableQuantity->SetInteractable(model->AllowQuantityInput);
    _consumables->SetOptions(model->ConsumableUids);
    // Set without notifying and before the handlers are subscribed, so Refresh is called by hand
    // to fill in the target and the total. Apply relies on that target even if the tester changes
    // nothing.
    _consumableQuantity->SetTextWithoutNotify(std::to_string(model->PredefinedQuantity));
    Refresh();
    EngineEvents() += _consumableQuantity->OnValueChanged.Subscribe(this, [this](const std::string&) { Refresh(); });
    EngineEvents() += _consumables->OnValueChanged.Subscribe(this, [this](int) { Refresh(); });
    EngineEvents() += _apply->OnClick.Subscribe(this, [this] { Apply().Forget(); });
  }

  void Refresh() {
    const auto quantity = ParseCount(_consumableQuantity->Text());
    const auto& uids = Model()->ConsumableUids;
    // A negative dropdown value turns into a very large size_t, so the one test against the size
    // refuses it too.
    const size_t index = static_cast<size_t>(_consumables->Value());
    _apply->SetInteractable(quantity && index < uids.size());
    // The last valid target and result stay as they were; the disabled button keeps them from
    // being applied.
    if (!quantity || index >= uids.size()) return;
    _targetConsumableUid = uids[index];
    // This popup does not take away: "-5" counts as 0, which adds nothing in additive mode and
    // sets the count to 0 otherwise.
    _targetConsumableCount = std::max(*quantity, 0);
    // With 7 held, a quantity of 5 shows 12 when adding and 5 when setting. The sum is made in 64
    // bits, so a quantity near the 32-bit limit does not overflow the total shown.
    const int64_t total = Model()->IsQuantityAdditive ? int64_t{_targetConsumableCount} +
                                                            ConsumableUtility::GetConsumableCount(_targetConsumableUid)
                                                      : _targetConsumableCount;
    _result->SetText(std::to_string(total));
  }

  Task<> Apply() {
    // Mode and count are copied before the co_await, since Refresh can change the target while the
    // config loads.
    const bool additive = Model()->IsQuantityAdditive;
    const int32_t count = _targetConsumableCount;
    const Ref<IConsumableConfig> config = co_await ConsumableUtility::GetConsumableConfig(_targetConsumableUid);
    if (config) {
      const std::vector<ConsumableAmount> amounts = {{config, count}};
      if (additive)
        AddConsumablesCommand{.Consumables = amounts, .SourceActionName = ConsumableCheats::Source}.Execute().Forget();
      else
        SetConsumablesCommand{.Consumables = amounts, .SourceActionName = ConsumableCheats::Source}.Execute().Forget();
    }
    // Reached without waiting for the change to finish, and also when no config was found; in that
    // case nothing is changed.
    Hide();
  }

  Ref<Dropdown> _consumables;
  Ref<InputField> _consumableQuantity;
  Ref<TextTarget> _result;
  Ref<Button> _apply;
  // Written by Refresh and read by Apply. The count is never negative here.
  std::string _targetConsumableUid;
  int32_t _targetConsumableCount = 0;

  STORED(ChangeConsumablePopup, BaseUiElement, _consumables, _consumableQuantity, _result, _apply);
};

// Adds a count of anything by its uid: a consumable, or an item of the map as a temporary consumable. A negative
// count takes away at most what is held.
class AddConsumablePopup final : public BaseUiElement<AddConsumablePopupModel> {
  void OnShow() override {
    _consumableQuantity->SetTextWithoutNotify("0");
    EngineEvents() += _consumableQuantity->OnValueChanged.Subscribe(this, [this](const std::string&) { Refresh(); });
    EngineEvents() += _consumableUid->OnValueChanged.Subscribe(this, [this](const std::string&) { Refresh(); });
    EngineEvents() += _apply->OnClick.Subscribe(this, [this] { Apply().Forget(); });
    // Called last to set the button's first state: it stays off while the uid is blank, even
    // though the quantity "0" is valid.
    Refresh();
  }

  void Refresh() {
    _targetConsumableUid = _consumableUid->Text();
    const auto quantity = ParseCount(_consumableQuantity->Text());
    const bool blank = Trim(_targetConsumableUid).empty();
    _apply->SetInteractable(quantity && !blank);
    if (!quantity || blank) return;
    const int held = ConsumableUtility::GetConsumableCount(_targetConsumableUid);
    // With 3 held, "-10" becomes -3 and the result shows 0, while "4" stays 4 and shows 7.
    _targetConsumableCount = ConsumableCheats::LimitedDelta(*quantity, held);
    _result->SetText(std::to_string(int64_t{held} + _targetConsumableCount));
  }

  Task<> Apply() {
    // Uid and count are copied before the first wait, so typing during the loads cannot pair the
    // uid of one entry with the count of another.
    const std::string uid = _targetConsumableUid;
    const int32_t count = _targetConsumableCount;
    // A consumable's config comes first. Only if there is none is the uid looked up among the
    // location items, and a match is wrapped in a temporary config, since the command takes
    // consumables. If neither is found, nothing is added and the popup still closes.
    Ref<IConsumableConfig> config = co_await TryLoadConsumableConfigCommand<ConsumableConfig>(uid).Execute();
    if (!config) {
      const auto [isFound, item] = co_await TryLoadLocationItemConfigCommand<BaseLocationItemConfig>(uid).Execute();
      if (item) config = New<TemporaryConsumableConfig>(uid);
    }
    if (config && count != 0)
      AddConsumablesCommand{.Consumables = {{config, count}}, .SourceActionName = ConsumableCheats::Source}
          .Execute()
          .Forget();
    Hide();
  }

  Ref<InputField> _consumableUid;
  Ref<InputField> _consumableQuantity;
  Ref<TextTarget> _result;
  Ref<Button> _apply;
  std::string _targetConsumableUid;
  // Signed, unlike the count in ChangeConsumablePopup: a negative value takes away, already
  // limited by Refresh to what was held.
  int32_t _targetConsumableCount = 0;

  STORED(AddConsumablePopup, BaseUiElement, _consumableUid, _consumableQuantity, _result, _apply);
};

REGISTER_STORED(ClearConsumablesCheat);
// The checked form is used for the three cheats that have a Validate method.
REGISTER_CHECKED_STORED(UpdateConsumableCheat);
REGISTER_CHECKED_STORED(ShowChangeConsumablePopupCheat);
REGISTER_CHECKED_STORED(ChangeStorageConsumablePopupCheat);
REGISTER_STORED(AddConsumablePopupCheat);
REGISTER_STORED(ChangeConsumablePopup);
REGISTER_STORED(AddConsumablePopup);

}  // namespace Tidewell
