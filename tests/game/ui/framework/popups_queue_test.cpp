#include "engine/canvas/controls/button.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "game/core/collections/data_container.h"
#include "game/core/collections/lists.h"
#include "game/core/messages/input_messages.h"
#include "game/ui/framework/behaviours/behaviour_conditions.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/queue/delayed_visibility_handler.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/ui_messages.h"
#include "tests/game/ui/framework/probe_element.h"
#include "tools/journey/player.h"

namespace Tidewell {

using Popups = IUiPopupsQueue::Handlers;

class FailingBehaviourCondition final : public IUIElementBehaviourCondition {
  std::optional<bool> TryCheck(const UIElementTreeContext&) const override { throw Error("no verdict"); }

  STORED(FailingBehaviourCondition, Object);
};

REGISTER_STORED(FailingBehaviourCondition);

TEST_F(UiFrameworkTest, PopupsWaitUnderAnAlertThatOnlyItsOwnerCloses) {
  AddPopup("A");
  AddPopup("Alert", R"("$type": "SimplePopupBehaviour", "_groupUid": "Alert", "_veilIsClosable": false)");
  StartGame();
  const auto alert = Show("Alert");
  const auto older = Show("A");
  const auto newer = Show("A");
  Player::Tap("20,360");
  Await(HideLastPopupCommand().Execute());
  EXPECT_EQ(Visible(), Popups{alert});
  EXPECT_FALSE(newer->View()->IsVisible() || alert->RaycastIsBlocked());

  Hide(alert);
  EXPECT_EQ(Visible(), Popups{newer});
  RunFor(1s);
  Player::Tap("20,360");
  RunFor(1s);
  EXPECT_EQ(Visible(), Popups{older});
}

// A tap that lands just as a popup comes back from under another, or comes up by itself, was meant for what stood
// there before: it leaves the popup in sight, and a tap outside once it has settled closes it.
TEST_F(UiFrameworkTest, APopupThatComesBackIsNotClosedByATapMeantForWhatStoodThere) {
  AddPopup("A");
  StartGame();
  const auto under = Show("A");
  RunFor(2s);
  const auto above = Show("A");
  EXPECT_EQ(Visible(), Popups{above});
  Await(HideElementCommand(above).Execute());
  for (const TimeSpan after : {TimeSpan(), TimeSpan(300ms), TimeSpan(500ms)}) {
    RunFor(after);
    Player::Tap("20,360");
    RunFor(3 * FrameLength);
    EXPECT_EQ(Visible(), Popups{under}) << "a tap " << after.count() / 10'000 << " ms after the last tap";
  }
  RunFor(1s);
  Player::Tap("20,360");
  RunFor(1s);
  EXPECT_TRUE(Visible().empty());
  EXPECT_FALSE(IsVeiled());
}

// The popup that comes back takes no press on itself either until it has settled, though it has shown itself at once:
// a tap meant for the map, as the player expects after closing a market's help, does not press a button of the market
// that came back, which would buy its goods. Once it has settled its buttons work. Its cross takes a press at once:
// the player has seen the popup already, and closes it as soon as it is back.
TEST_F(UiFrameworkTest, APopupThatComesBackTakesNoPressOnItselfUntilItHasSettledButOnItsCross) {
  AddPopup("A", R"("$type": "SimplePopupBehaviour")",
           R"({ "name": "Buy", "size": [200, 100], "components": [{ "$type": "Image" }, { "$type": "Button" }] })");
  StartGame();
  const auto under = Show("A");
  int bought = 0;
  under->View()->GetSceneObject()->Find("Buy")->GetComponent<Button>()->OnClick.Subscribe([&] { ++bought; }).Detach();
  const auto at = [](const std::string& path) {
    const Vector2 point = Player::Reach(path);
    return std::to_string(int(point.X)) + "," + std::to_string(int(Screen::Area().Height - point.Y));
  };
  const std::string onBuy = at("A/Buy");
  const std::string onItsClose = at("A/Close");
  Await(HideElementCommand(Show("A")).Execute());
  for (const TimeSpan after : {TimeSpan(400ms), TimeSpan(500ms)}) {
    RunFor(after);
    Player::Tap(onBuy);
    RunFor(3 * FrameLength);
    EXPECT_EQ(bought, 0) << "a tap " << after.count() / 10'000 << " ms after the last tap";
  }
  RunFor(1s);
  Player::Tap(onBuy);
  EXPECT_EQ(bought, 1);

  // Back once more, it closes at once by its cross.
  Await(HideElementCommand(Show("A")).Execute());
  RunFor(100ms);
  EXPECT_EQ(Visible(), Popups{under});
  Player::Tap(onItsClose);
  RunFor(1s);
  EXPECT_TRUE(Visible().empty());
}

// A popup that comes up by itself (a level's gift, an offer) while the player taps the map is not closed by a tap that
// he began before it had settled, even one held until after; one that his own press asked for closes at the first tap.
TEST_F(UiFrameworkTest, OnlyAPopupThatThePlayerAskedForClosesAtTheFirstTapOutside) {
  AddPopup("A");
  StartGame();
  const auto cameByItself = Await(BeginShow("A", New<ProbeModel>()));
  for (const TimeSpan after : {TimeSpan(), TimeSpan(300ms), TimeSpan(500ms)}) {
    RunFor(after);
    Player::Tap("20,360");
    RunFor(3 * FrameLength);
    EXPECT_EQ(Visible(), Popups{cameByItself}) << "a tap " << after.count() / 10'000 << " ms after the last";
  }
  Player::Hold("20,360", 1s);
  RunFor(3 * FrameLength);
  EXPECT_EQ(Visible(), Popups{cameByItself}) << "a press begun before it settled";
  Player::Tap("20,360");
  RunFor(1s);
  EXPECT_TRUE(Visible().empty());

  std::optional<Task<Ref<IUiElementHandler>>> asked;
  Subscription asking = EventSystem::OnAnyPress().Subscribe([&](const PointerEvent&) {
    asked = BeginShow("A", New<ProbeModel>());
    asking.Reset();
  });
  Player::Tap("20,360");
  ASSERT_TRUE(asked);
  const auto playersOwn = Await(*asked);
  RunFor(3 * FrameLength);
  EXPECT_EQ(Visible(), Popups{playersOwn});
  Player::Tap("20,360");
  RunFor(3 * FrameLength);
  EXPECT_NE(Visible(), Popups{playersOwn});
}

// Announcements that come by themselves come one at a time: the next waits out of sight for the calm after the one
// before has closed, while a popup that does not announce comes at once.
TEST_F(UiFrameworkTest, AnnouncementsComeOneAtATimeAtACalmMoment) {
  AddPopup("A");
  StartGame();
  const auto announce = [this] {
    return Await(
        ShowElementCommand(New<ProbeModel>(), false, AssetReference::FromAddress("A")).ComingByItself().Execute());
  };
  const auto first = announce();
  const auto second = announce();
  RunFor(4s);
  ASSERT_EQ(Visible().size(), 1u);
  const auto shown = Visible().front();
  EXPECT_TRUE(shown == first || shown == second);

  Player::Tap("20,360");
  RunFor(1s);
  EXPECT_TRUE(Visible().empty()) << "a second after the tap that closed the first";
  EXPECT_FALSE(Elements()->ActiveElement());
  const auto other = Show("A");
  EXPECT_EQ(Visible(), Popups{other});
  Hide(other);
  EXPECT_TRUE(Visible().empty()) << "a second after the other popup closed";
  RunFor(2s);
  ASSERT_EQ(Visible().size(), 1u);
  EXPECT_NE(Visible().front(), shown);
}

// An announcement that comes while another stands in sight waits for the calm after that one has closed, also when its
// group ranks higher: an offer that opens by itself takes no island's start from under the player's eyes, to give it
// back at once as it closes.
TEST_F(UiFrameworkTest, AnAnnouncementWaitsForTheOneInSightWhateverItsRank) {
  AddPopup("Island", R"("$type": "SimplePopupBehaviour", "_groupUid": "Notification")");
  AddPopup("Offer");
  StartGame();
  const auto announce = [this](const std::string& address) {
    return Await(
        ShowElementCommand(New<ProbeModel>(), false, AssetReference::FromAddress(address)).ComingByItself().Execute());
  };
  const auto island = announce("Island");
  RunFor(1s);
  const auto offer = announce("Offer");
  RunFor(4s);
  EXPECT_EQ(Visible(), Popups{island});
  EXPECT_EQ(Elements()->ActiveElement(), island);
  Hide(island);
  EXPECT_TRUE(Visible().empty()) << "a second after the island's start closed";
  RunFor(2s);
  EXPECT_EQ(Visible(), Popups{offer});
}

// After an announcement has closed, the next waits out of sight for the calm, as if not yet come: the back key that
// closes a popup in sight meanwhile passes it by, and it comes at the calm as it would have.
TEST_F(UiFrameworkTest, BackPassesByAnAnnouncementThatWaitsOutOfSight) {
  AddPopup("A", R"("$type": "SimplePopupBehaviour", "_groupUid": "Default")");
  StartGame();
  const auto announce = [this] {
    return Await(
        ShowElementCommand(New<ProbeModel>(), false, AssetReference::FromAddress("A")).ComingByItself().Execute());
  };
  const auto first = announce();
  const auto second = announce();
  RunFor(4s);
  ASSERT_EQ(Visible().size(), 1u);
  const auto waiting = Visible().front() == first ? second : first;
  Player::Tap("20,360");
  RunFor(1s);
  const auto other = Show("A");
  ASSERT_EQ(Visible(), Popups{other});
  Player::Back();
  RunFor(1s);
  EXPECT_FALSE(other->IsValidState()) << "the popup in sight closes";
  EXPECT_TRUE(waiting->IsValidState()) << "the announcement out of sight stays";
  RunFor(3s);
  EXPECT_EQ(Visible(), Popups{waiting});
}

// An announcement that comes while the player has a popup of his own open (the pier's, when an order there earns a
// level), or just as he closes it (the rating question that a cups game asked for), waits out of sight until the town
// is calm: the tap with which he reaches for the map reaches it. One that comes over a popup that came by itself (the
// greeting's talk at a start) comes at once, as the first of a quiet town does.
TEST_F(UiFrameworkTest, AnAnnouncementWaitsForThePopupThatThePlayerHasOpen) {
  AddPopup("A");
  StartGame();
  const auto announce = [this] {
    return Await(
        ShowElementCommand(New<ProbeModel>(), false, AssetReference::FromAddress("A")).ComingByItself().Execute());
  };
  const auto playersOwn = [this] {
    const Input::Answering answering;
    return Await(BeginShow("A", New<ProbeModel>()));
  }();
  RunFor(1s);
  const auto waiting = announce();
  RunFor(4s);
  EXPECT_EQ(Visible(), Popups{playersOwn});
  EXPECT_EQ(Elements()->ActiveElement(), playersOwn);
  Hide(playersOwn);
  EXPECT_TRUE(Visible().empty()) << "a second after the player closed his popup";
  RunFor(2s);
  EXPECT_EQ(Visible(), Popups{waiting});
  Hide(waiting);
  RunFor(3s);

  const auto reopened = [this] {
    const Input::Answering answering;
    return Await(BeginShow("A", New<ProbeModel>()));
  }();
  RunFor(1s);
  ASSERT_EQ(Visible(), Popups{reopened});
  Await(HideElementCommand(reopened).Execute());
  const auto asItCloses = announce();
  RunFor(1s);
  EXPECT_TRUE(Visible().empty()) << "a second after the player closed his popup";
  RunFor(2s);
  EXPECT_EQ(Visible(), Popups{asItCloses});
  Hide(asItCloses);
  RunFor(3s);

  const auto cameByItself = Show("A");
  const auto overIt = announce();
  RunFor(1s);
  EXPECT_EQ(Visible(), Popups{overIt});
  Hide(overIt);
  EXPECT_EQ(Visible(), Popups{cameByItself});
}

// An announcement that comes in a quiet town while a finger is down waits for the calm after the tap, which was meant
// for what stood there: come up under the finger, it would take the tap and be closed unseen.
TEST_F(UiFrameworkTest, AnAnnouncementWaitsForTheTapUnderWay) {
  AddPopup("A");
  StartGame();
  Input::FeedPointerMove(0, {20, 360});
  Input::FeedPointerButton(0, true);
  RunFor(50ms);
  const auto announcement =
      Await(ShowElementCommand(New<ProbeModel>(), false, AssetReference::FromAddress("A")).ComingByItself().Execute());
  RunFor(100ms);
  EXPECT_TRUE(Visible().empty()) << "under the finger";
  Input::FeedPointerButton(0, false);
  RunFor(1s);
  EXPECT_TRUE(Visible().empty()) << "a second after the tap";
  RunFor(2s);
  EXPECT_EQ(Visible(), Popups{announcement});
}

// A popup that comes by itself to pay or to announce waits out of sight while the player drags something, as a tool
// over the fields, and comes as he lets go; one that his own drag asks for comes at once. Where the drag was in a
// popup of his own, or asked for one, what waited comes once those have closed, not over them.
TEST_F(UiFrameworkTest, APopupThatComesByItselfWaitsForTheDragUnderWay) {
  AddPopup("List", R"("$type": "SimplePopupBehaviour")", R"({ "name": "List", "base": "Kit/List", "anchor": "fill" })");
  AddPopup("Gift", R"("$type": "SimplePopupBehaviour", "_groupUid": "Reward")");
  AddPopup("A");
  StartGame();
  const auto list = [this] {
    const Input::Answering answering;
    return Await(BeginShow("List", New<ProbeModel>()));
  }();
  RunFor(2s);
  Player::Drag({"List/List", "640,200"}, 1s, Player::Release::No);
  ASSERT_TRUE(EventSystem::IsDragging());
  const auto gift = Await(BeginShow("Gift", New<ProbeModel>()));
  const auto announcement =
      Await(ShowElementCommand(New<ProbeModel>(), false, AssetReference::FromAddress("A")).ComingByItself().Execute());
  RunFor(2s);
  EXPECT_EQ(Visible(), Popups{list}) << "while the finger drags";
  const auto asked = [this] {
    const Input::Answering answering;
    return Await(BeginShow("A", New<ProbeModel>()));
  }();
  RunFor(1s);
  EXPECT_EQ(Visible(), Popups{asked}) << "what the drag itself asks for";
  Player::LetGo();
  RunFor(1s);
  EXPECT_EQ(Visible(), Popups{asked}) << "once it has let go, over what the player has open";
  Hide(asked);
  RunFor(1s);
  EXPECT_EQ(Visible(), Popups{list}) << "the list the player dragged in";
  Hide(list);
  RunFor(1s);
  EXPECT_TRUE(Contains(Visible(), gift)) << "once what the player opened has closed";
  EXPECT_TRUE(gift->IsValidState() && announcement->IsValidState());
}

// While the line that names what the player has just gained stands to be read, a gift or an announcement that comes
// by itself waits out of sight, and comes once it has been read; one that he asks for comes at once.
TEST_F(UiFrameworkTest, APopupThatComesByItselfWaitsUntilTheLineOfGainsHasBeenRead) {
  AddPopup("Gift", R"("$type": "SimplePopupBehaviour", "_groupUid": "Reward")");
  AddPopup("A");
  StartGame();
  auto line = std::make_optional<LineBeingRead>();
  const auto gift = Await(BeginShow("Gift", New<ProbeModel>()));
  const auto announcement =
      Await(ShowElementCommand(New<ProbeModel>(), false, AssetReference::FromAddress("A")).ComingByItself().Execute());
  RunFor(2s);
  EXPECT_EQ(Visible(), Popups{}) << "while the line is read";
  EXPECT_TRUE(Elements()->DefaultQueue()->IsWaitingOutOfSight(*gift));
  const auto asked = [this] {
    const Input::Answering answering;
    return Await(BeginShow("A", New<ProbeModel>()));
  }();
  RunFor(1s);
  EXPECT_EQ(Visible(), Popups{asked}) << "what the player asks for";
  Hide(asked);
  line.reset();
  RunFor(1s);
  EXPECT_TRUE(Contains(Visible(), gift) || Contains(Visible(), announcement)) << "once it has been read";
  EXPECT_TRUE(gift->IsValidState() && announcement->IsValidState());
}

// The box of a purchase that the store confirms while the player is at work waits for the work, then comes over the
// purchase's waiting veil, which he opened with his tap on the price and which stays until the box is picked up.
TEST_F(UiFrameworkTest, APopupThatWaitedForTheWorkComesOverTheWaitingVeilThatWaitsForIt) {
  AddPopup("Waiting", R"("$type": "SimplePopupBehaviour", "_groupUid": "Notification", "_veilIsClosable": false)");
  AddPopup("Gift", R"("$type": "SimplePopupBehaviour", "_groupUid": "Reward")");
  StartGame();
  const auto veil = [this] {
    const Input::Answering answering;
    const auto model = New<ProbeModel>();
    model->WaitsForAnAnswer = true;
    return Await(BeginShow("Waiting", model));
  }();
  RunFor(1s);
  auto line = std::make_optional<LineBeingRead>();
  const auto gift = Await(BeginShow("Gift", New<ProbeModel>()));
  RunFor(2s);
  EXPECT_EQ(Visible(), Popups{veil}) << "while the player is at work";
  line.reset();
  RunFor(2s);
  EXPECT_TRUE(Contains(Visible(), gift)) << "once the work has ended";
  EXPECT_EQ(Elements()->ActiveElement(), gift);
}

TEST_F(UiFrameworkTest, APopupStaysInSightUnderTheGroupsItNamesBehindTheVeil) {
  AddPopup(
      "Stays",
      R"("$type": "SimplePopupBehaviour", "_neverHide": true, "_conditions": [{ "$type": "GroupsIsVisibleBehaviourCondition", "_elementsGroups": ["Confirmation"] }])");
  AddPopup("Confirm", R"("$type": "SimplePopupBehaviour", "_groupUid": "Confirmation")");
  AddPopup("Alert", R"("$type": "SimplePopupBehaviour", "_groupUid": "Alert")");
  StartGame();
  const auto stays = Show("Stays");
  const auto confirm = Show("Confirm");
  EXPECT_EQ(Visible(), (Popups{stays, confirm}));
  EXPECT_LT(stays->View()->GetSceneObject()->SiblingIndex(), VeilObject()->SiblingIndex());
  EXPECT_LT(VeilObject()->SiblingIndex(), confirm->View()->GetSceneObject()->SiblingIndex());
  const auto alert = Show("Alert");
  EXPECT_EQ(Visible(), Popups{alert});
}

TEST_F(UiFrameworkTest, APopupThatComesAndGoesDuringAPassLeavesNoVeil) {
  AddPopup("A");
  StartGame();
  const auto first = Await(BeginShow("A", New<ProbeModel>()));
  const auto second = Await(BeginShow("A", New<ProbeModel>()));
  ASSERT_EQ(Elements()->DefaultQueue()->ActivatedElements(), Popups{first});
  Await(HideElements({second, first}));
  RunFor(1s);
  EXPECT_FALSE(IsVeiled() || Elements()->ActiveElement());
  EXPECT_TRUE(Elements()->DefaultQueue()->TryGetNode("Default")->Elements().empty());
}

// The queue names the kind of the popup whose group it lacks; such a popup stays out of sight and takes no input.
TEST_F(UiFrameworkTest, APopupOfAGroupThatIsNotThereIsNamedAndNeverShown) {
  AddPopup("Lost", R"("$type": "SimplePopupBehaviour", "_groupUid": "Nowhere")");
  StartGame();
  const auto lost = Show("Lost");
  EXPECT_TRUE(Visible().empty());
  EXPECT_NE(Elements()->DefaultQueue()->ActiveElement(), lost);
  Hide(lost);
  const std::string model = FullTypeName(typeid(ProbeModel));
  EXPECT_EQ(TakeErrors("'UiPopupsQueue' bad element '" + model + "' group while adding!"), 1);
  EXPECT_EQ(TakeErrors("'UiPopupsQueue' bad element '" + model + "' group while removing!"), 1);
}

TEST_F(UiFrameworkTest, AFailedPassDoesNotStopTheQueue) {
  AddPopup(
      "Broken",
      R"("$type": "ConditionalShowPopupBehaviour", "_manageVisibilityEvenIfTopElement": true, "_conditions": [{ "$type": "FailingBehaviourCondition" }])");
  AddPopup("A");
  StartGame();
  Hide(Show("Broken"));
  EXPECT_EQ(TakeErrors("no verdict"), 1);
  EXPECT_TRUE(Show("A")->View()->IsVisible());
}

TEST_F(UiFrameworkTest, AClosedPopupsDelayHoldsBackThoseThatCanWait) {
  AddPopup("A");
  AddPopup("Patient",
           R"("$type": "SimplePopupBehaviour", "_canBeDelayed": true, "_manageVisibilityEvenIfTopElement": true)");
  StartGame();
  const auto data = New<DataContainer>();
  data->AddComponent(New<DelayedVisibilityHandler>(5s));
  Hide(Await(ShowElementCommand({.Model = New<ProbeModel>(),
                                 .OverrideViewReference = AssetReference::FromAddress("A"),
                                 .DataContainer = data})
                 .Execute()));
  const auto patient = Show("Patient");
  EXPECT_FALSE(patient->IsVisible() || IsVeiled());
  RunFor(4s);
  EXPECT_TRUE(patient->IsVisible());
}

TEST_F(UiFrameworkTest, ANotificationBringsBackThePopupThatItReplaced) {
  AddPopup("A");
  AddPopup("Note",
           R"("$type": "NotificationPopupBehaviour", "_restoreLastElement": true, "_modelTypes": ["ProbeModel"])");
  StartGame();
  const auto model = Show("A")->Model();
  const auto note = Show("Note");
  EXPECT_FALSE(Elements()->TryGetHandler(model));
  Hide(note);
  EXPECT_EQ(Elements()->ActiveElement()->Model(), model);
}

TEST_F(UiFrameworkTest, NothingClosesWhileClosingIsSuspended) {
  AddPopup("A");
  StartGame();
  const auto popup = Show("A");
  Message::Input::IgnoreCloseWindow::Publish(true);
  Message::Ui::BackButton::Publish();
  Player::Tap("20,360");
  Message::Input::IgnoreCloseWindow::Publish(false);
  RunFor(1s);
  EXPECT_TRUE(popup->IsValidState());
  Message::Ui::BackButton::Publish();
  RunFor(1s);
  EXPECT_FALSE(popup->IsValidState());
}

}  // namespace Tidewell
