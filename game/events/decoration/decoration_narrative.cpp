/*
 * Connects the decoration event to the narrative graph and its quests. The dialogs provider turns
 * named events into a flag, which the condition node reads through the session. The schedule
 * provider starts the first quest and requests the start popup without waiting for either. The
 * action nodes look up the location logic or the context's item when they run, so they keep no
 * state between runs.
 */
#include "game/events/decoration/decoration_narrative.h"

#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/events/decoration/decoration_configs.h"
#include "game/events/decoration/decoration_location_logic.h"
#include "game/events/decoration/decoration_ui_models.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/item_actions.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest.h"
#include "game/narrative/quests/quest_state.h"
#include "game/narrative/triggers/popup_info_base_trigger.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

REGISTER_STORED(DecorationEventDialogsProvider);
REGISTER_STORED(DecorationEventSheduleDataProvider);

// The handler captures this, so the subscription is kept in a field that OnRelease can reset.
Task<> DecorationEventDialogsProvider::OnRun() {
  _subscribe =
      Message::Other::Event::Subscribe(this, [this](const Message::Other::Event& event) { OnEvent(event.EventName); });
  co_return;
}

// The flag is no counter: two dialogs shown and one hidden leave it false. Event names other than
// these two pass without effect.
void DecorationEventDialogsProvider::OnEvent(const std::string& eventName) {
  if (eventName == DIALOG_SHOWED) {
    _dialogShowed = true;
  } else if (eventName == DIALOG_HIDED) {
    // Cleared before the removal is published, so that a listener which then asks DialogShowed
    // already reads false.
    _dialogShowed = false;
    Message::Other::Event::Publish(REMOVE_REASON);
  }
}

void DecorationEventSheduleDataProvider::AddDecorationEventInfo(const std::string&, DateTime, DateTime) {
  // Both tasks are forgotten, so the popup does not wait for the quest's state to be read, nor the
  // caller for either.
  StartInitialDecorationEventQuest().Forget();
  ShowElementCommand(New<StartDecorationEventPopupModel>(), true).ComingByItself().Execute().Forget();
}

Task<> DecorationEventSheduleDataProvider::StartInitialDecorationEventQuest() {
  const auto quests = Session::Service::TryGet<IQuestsService>();
  if (!quests) co_return;
  const auto state = co_await quests->GetQuestState(TUTORIAL_START_QUEST_ID);
  // A quest in any state but Idle is left alone, so announcing the event again does not start it a
  // second time.
  if (state == QuestState::Idle) co_await quests->StartQuest(TUTORIAL_START_QUEST_ID);
}

namespace {

// Looked up on each call rather than kept. The result may be null, and callers must test it.
Ref<IDecorationLocationLogic> DecorationLogic() {
  return LocationLogicProviderExtension::GetLogic<IDecorationLocationLogic>(
      Session::Provider::TryGet<ILocationLogicProvider>());
}

}  // namespace

// Switches the decoration of its item's exit point to the style that the player chose.
class SwitchDecorationItemStateAction final : public BaseAction {
  void OnRun(const Ref<SharedData>& sharedData) override {
    // Stays null without shared data or without the key; the command below then gets an empty
    // state id.
    const auto* stateId =
        sharedData ? sharedData->TryGetValue<std::string>(DecorationEventUtility::STATE_ID_KEY) : nullptr;
    const auto item = ItemInContext(GetSharedData());
    if (!item) return Log::Error("Not found locationItem in context! Key ILocationItem");
    UpdateLocationItemStateCommand{GetContext(), item, stateId ? *stateId : std::string()}.Execute().Forget();
  }

  STORED(SwitchDecorationItemStateAction, BaseAction);
};

// Recomputes the bar's current stage; elsewhere it does nothing.
class UpdateDecorationLocationProgressAction final : public BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    if (const auto logic = DecorationLogic()) logic->UpdateProgress();
  }

  STORED(UpdateDecorationLocationProgressAction, BaseAction);
};

// The quest type of the decoration event's quests.
class DecorationQuest final : public Quest {
  STORED(DecorationQuest, Quest);
};

// Whether one of the decoration event's dialogs is on screen.
class DialogShowedCondition final : public BaseCondition {
  // Without a dialogs provider the check answers false instead of failing.
  Task<CheckResult> OnCheck(bool) override {
    const auto dialogs = Session::Provider::TryGet<IDecorationEventDialogsProvider>();
    co_return CheckResult{.Result = dialogs && dialogs->DialogShowed()};
  }

  STORED(DialogShowedCondition, BaseCondition);
};

// Fire once the start popup, or the tokens popup, has closed.
class StartDecorationEventPopupHidedTrigger final : public ElementHidTrigger<StartDecorationEventPopupModel> {
  STORED(StartDecorationEventPopupHidedTrigger, BaseTrigger);
};

class DecorationTokenPopupHidedTrigger final : public ElementHidTrigger<DecorationTokensInfoPopupModel> {
  STORED(DecorationTokenPopupHidedTrigger, BaseTrigger);
};

// Shows where tokens come from.
class ShowDecorationTokensInfoPopupAction final : public BaseAction {
  // The action ends without waiting for the player. A graph that has to go on after the closing
  // listens to DecorationTokenPopupHidedTrigger.
  void OnRun(const Ref<SharedData>&) override {
    ShowElementCommand(New<DecorationTokensInfoPopupModel>(), true).Execute().Forget();
  }

  STORED(ShowDecorationTokensInfoPopupAction, BaseAction);
};

REGISTER_STORED(SwitchDecorationItemStateAction);
REGISTER_STORED(UpdateDecorationLocationProgressAction);
REGISTER_CHECKED_STORED(DecorationQuest);
REGISTER_STORED(DialogShowedCondition);
REGISTER_STORED(StartDecorationEventPopupHidedTrigger);
REGISTER_STORED(DecorationTokenPopupHidedTrigger);
REGISTER_STORED(ShowDecorationTokensInfoPopupAction);

}  // namespace Tidewell
