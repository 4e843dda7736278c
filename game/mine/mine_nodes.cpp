/*
 * Ties the mine to quests and lessons. Triggers turn bus messages and the opening of the mine's
 * popup into narrative events, actions publish the finger messages that the popup answers, and
 * conditions read tool counts and depth at the moment they are asked. Fields named in a STORED
 * list are the node's settings, while subscriptions are made anew at initialization.
 */
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/mine/mine_messages.h"
#include "game/mine/mine_popup.h"
#include "game/mine/mine_progress_model.h"
#include "game/mine/mine_triggers.h"
#include "game/narrative/conditions/location_item_condition.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/narrative/triggers/popup_info_base_trigger.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

// A tool or a chest used in the mine: "MineEvent.TOOL_APPLY" with "i_pickaxe", "i_dynamite", "i_dynamite_2" or "chest".
class MineTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _subscribe = Message::Other::MineEvent::Subscribe(
        this,
        [this](const Message::Other::MineEvent& message) {
          // Both strings must match exactly, so a trigger set to "i_dynamite" stays silent when
          // "i_dynamite_2" is used.
          if (message.EventName == _eventName && message.ToolUid == _toolUid) Raise();
        },
        Priority());
  }

  void OnRelease() override { _subscribe.Reset(); }

  std::string _eventName;
  std::string _toolUid;
  Subscription _subscribe;

  STORED(MineTrigger, BaseTrigger, _eventName, _toolUid);
};

// The mine's finger, over a tile, with a tool.
class ShowFingerAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    // The popup looks for a tool slot with this very config. If it has none, it logs an error and
    // shows no finger. The column goes first because the popup reads X as the column.
    Message::Mine::TutorialFinger::Shown::Publish(_itemConsumableConfig, Vector2Int{_columnIndex, _rowIndex});
  }

  Ref<ItemConsumableConfig> _itemConsumableConfig;
  int _columnIndex = 0;
  int _rowIndex = 0;

  STORED(ShowFingerAction, BaseAction, _itemConsumableConfig, _columnIndex, _rowIndex);
};

class HideFingerAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Message::Mine::TutorialFinger::Hid::Publish(); }

  STORED(HideFingerAction, BaseAction);
};

REGISTER_STORED(ShowFingerAction);
REGISTER_STORED(HideFingerAction);
REGISTER_STORED(MineTrigger);

void MineCollectOreTrigger::OnInitialize() {
  _disposable = Message::Other::MineCollectOreEvent::Subscribe(
      this,
      [this](const Message::Other::MineCollectOreEvent& message) {
        // The amount is readable only while Raise runs: after a message of 3, code called from
        // inside Raise sees 3, and code that looks after it has returned sees 0. Setting it after
        // Raise would show listeners 0.
        _amount = message.Amount;
        Raise();
        _amount = 0;
      },
      Priority());
}

REGISTER_STORED(MineCollectOreTrigger);

// The player owns at least one of the tool.
class MineCheckToolCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    // With no tool config the check fails, since && stops before Uid() is reached.
    co_return CheckResult{.Result = _toolConfig && ConsumableUtility::GetConsumableCount(_toolConfig->Uid()) > 0};
  }

  Ref<ConsumableConfig> _toolConfig;

  STORED(MineCheckToolCondition, BaseCondition, _toolConfig);
};

REGISTER_STORED(MineCheckToolCondition);

// The mine has been dug down so many rows. As a task it shows how far, and the lens finds the mine.
class MineDepthCondition final : public BaseCondition, public virtual IProgressable, public virtual IQuestDescription {
public:
  uint32_t CurrentProgress() const override { return Count(); }
  uint32_t TargetProgress() const override { return _minCount; }

  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return _indicatingLocationItemConfigs;
  }
  std::string IndicatingLocationItemsState() const override { return _indicatingLocationItemsState; }
  std::string CountText() const override {
    return QuestUtility::GetCountText(static_cast<int>(Count()), static_cast<int>(_minCount));
  }

  std::vector<AssetUid> GetAssets() const override {
    return AssetsWithConfigs(BaseCondition::GetAssets(), _indicatingLocationItemConfigs);
  }

private:
  static uint32_t Count() {
    // The model is looked up at each call instead of being kept, so the count follows the current
    // profile. Without a model the depth is 0.
    const auto progress = ProfileServiceUtility::GetModel<IMineProgressModel>();
    const int depth = progress ? progress->Depth() : 0;
    // Negative depths become 0 before the cast. As an unsigned number -1 would be 4294967295 and
    // would meet any target.
    return depth > 0 ? static_cast<uint32_t>(depth) : 0;
  }

  // The count is not capped at the target: with 10 rows asked and 12 dug, the check passes and
  // CurrentProgress reports 12. A target of 0 is met at once, even without a model.
  Task<CheckResult> OnCheck(bool) override { co_return CheckResult{.Result = Count() >= _minCount}; }

  uint32_t _minCount = 0;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;
  std::string _indicatingLocationItemsState;

  STORED(MineDepthCondition, BaseCondition, _minCount, _iconConfig, _descriptionLocalizationKey,
         _indicatingLocationItemConfigs, _indicatingLocationItemsState);
};

REGISTER_STORED(MineDepthCondition);

// The mine has opened: the lesson shows its finger once the field is there to point at.
class MinePopupShownTrigger final : public PopupInfoBaseTrigger {
public:
  MinePopupShownTrigger() : PopupInfoBaseTrigger(true, false) {}

private:
  void CheckAndRise(const Ref<IUiElementModel>& model) override {
    // Other elements' models fail the cast and are ignored, so the trigger answers to the mine's
    // popup alone.
    if (As<MinePopupModel>(model)) Raise();
  }

  STORED(MinePopupShownTrigger, PopupInfoBaseTrigger);
};

REGISTER_STORED(MinePopupShownTrigger);

}  // namespace Tidewell
