/*
 * Checks the triggers and conditions that react to popups, tooltips, timeouts, named events,
 * shortages and location transitions. Some tests drive real elements through the show and hide
 * commands and step the game so that the messages arrive; others publish the messages directly.
 * Both kinds then compare how often the watched triggers were raised. Triggers must be watched
 * before the action, since they count only what happens afterwards.
 */
#include "base/text/format.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/other_messages.h"
#include "game/cups/thimbles_popups.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_state_transition.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"
#include "game/ui/tooltips/simple_tooltip.h"
#include "game/ui/ui_messages.h"
#include "tests/support/nodes_test.h"

namespace Tidewell {
namespace {

class InterfaceTriggersTest : public NodesTest {
protected:
  // Makes a new model on every call, so two calls show two separate popups. It steps after the
  // show so that the dialog is up before the caller hides it, either through the returned model or
  // as the last popup.
  Ref<ConfirmDialogPopupModel> ShowDialog() {
    const auto model = New<ConfirmDialogPopupModel>();
    Await(ShowElementCommand(model, true).Execute());
    Step(30);
    return model;
  }
};

TEST_F(InterfaceTriggersTest, APopupClosedAsTheLastOneByAScriptIsNotHeard) {
  StartGame();
  const auto hid = Watch(R"({ "$type": "PopupHidedTrigger" })");
  const auto shown = Watch(R"({ "$type": "PopupShownTrigger" })");

  // The first dialog is hidden through its model and is heard. The second is closed by
  // HideLastPopupCommand and is not, which leaves two shows against one hide.
  Await(HideElementCommand(ShowDialog()).Execute());
  ShowDialog();
  Await(HideLastPopupCommand{}.Execute());
  Step(30);
  EXPECT_EQ(shown.Count(), 2);
  EXPECT_EQ(hid.Count(), 1);

  // An ordinary close after the unheard one still counts, so the trigger has gone on listening.
  Await(HideElementCommand(ShowDialog()).Execute());
  EXPECT_EQ(hid.Count(), 2);
}

// While an event's start popup is open the town does not count as the player's own; its close is heard.
TEST_F(InterfaceTriggersTest, AnEventsStartPopupHoldsBackTheTownUntilItCloses) {
  StartGame();
  const auto hid = Watch(R"({ "$type": "UniversalStartEventPopupHidedTrigger" })");
  // The check for open popups is on by default and, despite the field name used to turn it off
  // below, covers the event's start popup too.
  const auto town = Make<BaseCondition>(R"({ "$type": "UserTownCondition" })");
  const auto anyTown =
      Make<BaseCondition>(R"({ "$type": "UserTownCondition", "_checkBattlePassPopupNotOpened": false })");
  // The town counts before the popup opens, so the later false result comes from the popup.
  EXPECT_TRUE(Await(town->Check(false)).Result);

  const auto popup = New<UniversalStartEventPopupModel>();
  popup->TitleKey = "event.start.title";
  Await(ShowElementCommand(popup, true).Execute());
  Step(30);
  EXPECT_FALSE(Await(town->Check(false)).Result);
  EXPECT_TRUE(Await(anyTown->Check(false)).Result);
  // This dialog opens on top of the start popup and is the last one, so the command closes it and
  // leaves the start popup open.
  ShowDialog();
  Await(HideLastPopupCommand{}.Execute());
  Step(30);
  EXPECT_EQ(hid.Count(), 0) << "another popup";

  Await(HideElementCommand(popup).Execute());
  Step(30);
  EXPECT_EQ(hid.Count(), 1);
  EXPECT_TRUE(Await(town->Check(false)).Result);
}

TEST_F(InterfaceTriggersTest, ATooltipWithoutMarksIsHeardOnlyByATriggerThatWantsNone) {
  StartGame();
  const auto any = Watch(R"({ "$type": "TooltipShownTrigger" })");
  const auto marked = Watch(R"({ "$type": "TooltipShownTrigger", "_tooltipMark": "Settings" })");
  const auto hid = Watch(R"({ "$type": "TooltipHidTrigger" })");
  const auto popups = Watch(R"({ "$type": "PopupShownTrigger" })");
  const auto model = New<SimpleTooltipModel>();
  // The target object is called Settings, but that is no tooltip mark. The model sets none, so the
  // trigger asking for "Settings" stays silent.
  model->TargetRectTransform = Scene::Find("TownScreen/Settings")->GetRect();
  model->TitleKey = "settings.title";
  Await(ShowElementCommand(model, false).Execute());
  Step(10);
  Await(HideElementCommand(model).Execute());
  Step(10);
  EXPECT_EQ(any.Count(), 1);
  EXPECT_EQ(marked.Count(), 0);
  EXPECT_EQ(hid.Count(), 1);
  // Tooltips go through the same show command as popups, yet do not raise the popup trigger.
  EXPECT_EQ(popups.Count(), 0);
}

TEST_F(InterfaceTriggersTest, ATimeoutRaisesOnceUnlessItIsReleasedFirst) {
  StartGame();
  const auto kept = Watch(R"({ "$type": "TimeoutTrigger", "_duration": 2 })");
  const auto released = Watch(R"({ "$type": "TimeoutTrigger", "_duration": 2 })");
  // One second is half the duration, so the release comes before the timeout. The five seconds
  // after it bring the total to six, long enough for a repeating timer to raise the kept trigger
  // again.
  RunFor(1s);
  released.Trigger->Release();
  RunFor(5s);
  EXPECT_EQ(kept.Count(), 1);
  EXPECT_EQ(released.Count(), 0);
}

TEST_F(InterfaceTriggersTest, NamedEventsAndShortagesRaiseOncePerMessage) {
  StartGame();
  const auto event = Watch(R"({ "$type": "EventTrigger", "_eventName": "DecorationEvent.DIALOG_SHOWED" })");
  const auto shortage = Watch(R"({ "$type": "NotEnoughConsumablesTrigger", "_consumableUid": "wheat" })");
  Message::Other::Event::Publish("DecorationEvent.DIALOG_SHOWED");
  // Shares the prefix of the awaited name but must not match.
  Message::Other::Event::Publish("DecorationEvent.DIALOG_HIDED");
  const auto wheat = Assets::Load<ItemConsumableConfig>("Consumables/wheat");
  // Two wheat shortages travel in one message, and the trigger is raised once for the message, not
  // once per entry.
  Message::Other::NotEnoughConsumables::Publish(
      std::vector<Message::Other::NotEnoughConsumables::Shortage>{{wheat, 2, 1}, {wheat, 3, 0}});
  EXPECT_EQ(event.Count(), 1);
  EXPECT_EQ(shortage.Count(), 1);
}

TEST_F(InterfaceTriggersTest, ALocationTransitionIsHeardByKindAndLocationAndLeavingAlsoBeforeTheSwitch) {
  StartGame();
  const auto enterTown =
      Watch(R"({ "$type": "LocationTransitionTrigger", "_transition": "Enter", "_locationUids": ["town"] })");
  const auto exitAny = Watch(R"({ "$type": "LocationTransitionTrigger", "_transition": "Exit" })");
  const auto exitIsland =
      Watch(R"({ "$type": "LocationTransitionTrigger", "_transition": "Exit", "_locationUids": ["island"] })");
  // This message names no location. The exit trigger without a list counts it and then the town's
  // Exit, making 2, while the one limited to the island ignores both. The town's Enter trigger
  // skips the island's Enter and counts just the last message.
  Message::Location::PrepareToSwitch::Publish();
  Message::Location::Transition::Publish("town", LocationStateTransition::Exit);
  Message::Location::Transition::Publish("island", LocationStateTransition::Enter);
  Message::Location::Transition::Publish("town", LocationStateTransition::Enter);
  EXPECT_EQ(enterTown.Count(), 1);
  EXPECT_EQ(exitAny.Count(), 2);
  EXPECT_EQ(exitIsland.Count(), 0);
}

// Under a counter, which initialises its triggers at 1000, a dialog's close is heard before the other listeners; the
// cups game's close keeps its place among them at 0.
TEST_F(InterfaceTriggersTest, APopupsCloseIsHeardAtTheHostsPriorityExceptTheCupsGames) {
  StartGame();
  struct Case {
    const char* type;
    Ref<IUiElementModel> model;
    // Tells whether the trigger must already have been raised when the listener at priority 500
    // runs.
    bool beforeOthers;
  };
  for (const auto& [type, model, beforeOthers] : {Case{"DialogPopupHidedTrigger", New<DialogPopupModel>(), true},
                                                  Case{"BoatPopupHidedTrigger", New<ThimblesPopupModel>(), false}}) {
    // Higher priorities run first: a trigger that takes the 1000 is raised ahead of the listener
    // at 500, and one that stays at 0 after it. The doubled braces come out of Format as single
    // ones.
    const auto watched = Watch(Format(R"({{ "$type": "{}" }})", type), 1000);
    // Stays at -1 if the listener never runs, which keeps that case apart from 0, where it ran
    // before the trigger was raised.
    int raisesBeforeOthers = -1;
    const auto other =
        Message::Ui::Element::Hid::Subscribe(watched.Trigger, [&] { raisesBeforeOthers = watched.Count(); }, 500);
    Message::Ui::Element::Hid::Publish(model, nullptr);
    EXPECT_EQ(watched.Count(), 1) << type;
    EXPECT_EQ(raisesBeforeOthers, beforeOthers ? 1 : 0) << type;
    watched.Trigger->Release();
  }
}

}  // namespace
}  // namespace Tidewell
