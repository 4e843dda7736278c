#include "game/events/underwater/map/underwater_location_logic.h"
#include "game/events/underwater/ui/underwater_leaderboard_popup.h"
#include "game/events/underwater/ui/underwater_reward_popups.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/ui/ui_messages.h"

// The dive's own quest nodes: the leaderboard and its reward popups showing and going, the actions that steer the
// open leaderboard during its lesson, and how deep the dive has come.
namespace Tidewell {
namespace {

// Raises for an element whose model is exactly the leaderboard's (`Shown`), or when it goes (`Hid`).
template <class TMessage>
class UnderwaterTopPopupTrigger : public BaseTrigger {
protected:
  void OnInitialize() override {
    _disposable = TMessage::Subscribe(
        this,
        [this](const TMessage& message) {
          if (!message.ElementModel) return;
          const IUiElementModel& model = *message.ElementModel;
          if (typeid(model) == typeid(UnderwaterLeaderboardModel)) Raise();
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

private:
  Subscription _disposable;
};

// Raises for a personal or place reward popup, of any uid or of the one it names.
template <class TMessage>
class UnderwaterRewardPopupTrigger : public BaseTrigger {
protected:
  void OnInitialize() override {
    _disposable = TMessage::Subscribe(
        this,
        [this](const TMessage& message) {
          const auto popup = As<BaseUnderwaterRewardPopupModel>(message.ElementModel);
          if (popup && (_popupUid.empty() || _popupUid == popup->PopupUid)) Raise();
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  std::string _popupUid;

private:
  Subscription _disposable;
};

}  // namespace

class UnderwaterTopPopupShownTrigger final : public UnderwaterTopPopupTrigger<Message::Ui::Element::Shown> {
  STORED(UnderwaterTopPopupShownTrigger, BaseTrigger);
};

class UnderwaterTopPopupHidedTrigger final : public UnderwaterTopPopupTrigger<Message::Ui::Element::Hid> {
  STORED(UnderwaterTopPopupHidedTrigger, BaseTrigger);
};

class UnderwaterInfoPopupShownTrigger final : public UnderwaterRewardPopupTrigger<Message::Ui::Element::Shown> {
  STORED(UnderwaterInfoPopupShownTrigger, BaseTrigger, _popupUid);
};

class UnderwaterInfoPopupHidedTrigger final : public UnderwaterRewardPopupTrigger<Message::Ui::Element::Hid> {
  STORED(UnderwaterInfoPopupHidedTrigger, BaseTrigger, _popupUid);
};

// Puts the open leaderboard's view back at its start.
class UnderwaterScrollAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Message::Underwater::TopPopupScrollToStart::Publish(); }

  STORED(UnderwaterScrollAction, BaseAction);
};

// Turns the open leaderboard's play, close and help buttons on or off.
class UnderwaterLeaderboardButtonsStateAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override { Message::Underwater::LeaderboardButtonsState::Publish(enabled); }

  bool enabled = false;

  STORED(UnderwaterLeaderboardButtonsStateAction, BaseAction, enabled);
};

// Met once the dive has come down to the row; a row of 0 is met anywhere.
class CheckUnderwaterDepthCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto logic = As<IUnderwaterLocationLogic>(LocationUtility::GetCurrentLocationLogic());
    const int64_t depth = logic ? logic->DivingDepth() : 0;
    co_return CheckResult{.Result = depth >= static_cast<int64_t>(_requiringDepth)};
  }

  uint32_t _requiringDepth = 0;

  STORED(CheckUnderwaterDepthCondition, BaseCondition, _requiringDepth);
};

REGISTER_STORED(UnderwaterTopPopupShownTrigger);
REGISTER_STORED(UnderwaterTopPopupHidedTrigger);
REGISTER_STORED(UnderwaterInfoPopupShownTrigger);
REGISTER_STORED(UnderwaterInfoPopupHidedTrigger);
REGISTER_STORED(UnderwaterScrollAction);
REGISTER_STORED(UnderwaterLeaderboardButtonsStateAction);
REGISTER_STORED(CheckUnderwaterDepthCondition);

}  // namespace Tidewell
