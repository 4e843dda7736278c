/*
 * Runs the narrative actions that show popups and checks what is on screen, which events fire and
 * what the player receives. An action is made from JSON, initialized with the test's data and run;
 * some steps later the UI module is asked whether a popup of a given model type is up. Popups are
 * then closed by a script, by a trigger or by the hide command, because what follows depends on
 * how they close.
 */
#include "engine/scene/scene_object.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/views/view.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/narrative/reflexes/i_reflex.h"
#include "game/photo_hunt/photo_hunt_popups.h"
#include "game/profile/locations/location_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"
#include "game/ui/rewards/popups/reward_notice_popups.h"
#include "tests/support/nodes_test.h"

namespace Tidewell {
namespace {

class PopupActionsTest : public NodesTest {
protected:
  // The post is added as a kind of item before a test starts the game; the reflex test below
  // creates one on the map.
  void SetUp() override { AddKindItem("post", "fence"); }

  static Ref<IUiElementsModule> Elements() { return Session::Service::Get<IUiService>()->ElementsModule(); }
  // A popup counts as shown as long as the UI module holds a handler for its model type.
  static bool IsShown(const std::type_info& model) { return Elements()->HasHandler(model); }

  // Nothing is awaited: the steps give the popup time to appear, and an action that waits for its
  // popup to close is still under way on return. The same action may be passed in again.
  void Run(const Ref<IAction>& action) {
    NodeExtensions::Initialize(action, Data);
    action->Run();
    Step(30);
  }

  // Counts the named events.
  Watched Events(const std::string& name) {
    return Watch(R"({ "$type": "EventTrigger", "_eventName": ")" + name + R"(" })");
  }
};

TEST_F(PopupActionsTest, AClosedPopupFiresAReflexThatCreatesAnItemAndSelectsItButAScriptedCloseDoesNot) {
  StartGame();
  const Vector2Int cell = FreeCell();
  // The reflex is initialized before the first popup appears, so it listens to both closings. Its
  // select action waits for a delay of 1, which the two seconds run after each closing cover.
  const auto reflex = Make<IReflex>(R"({ "$type": "Reflex", "_uid": "post_after_popup",
    "_triggers": [{ "$type": "PopupHidedTrigger" }],
    "_actions": [{ "$type": "CreateLocationItemByPositionAction", "_locationItemConfig": "LocationItems/post",
                   "_position": [)" +
                                    std::to_string(cell.X) + ", " + std::to_string(cell.Y) + R"(] },
                 { "$type": "SelectLocationItemAction", "_locationItemConfig": "LocationItems/post", "_delay": 1 }] })");
  NodeExtensions::Initialize(reflex, Data);
  Ref<SceneObject> selected;
  const auto selection = Message::LocationItem::Select::Subscribe(
      [&](const Message::LocationItem::Select& message) { selected = message.SceneObject; });

  const auto dialog =
      Make<IAction>(R"({ "$type": "ShowConfirmDialogAction", "_messageTextKey": "popup.confirmation.title" })");
  Run(dialog);
  ASSERT_TRUE(IsShown(typeid(ConfirmDialogPopupModel)));
  // The scripted close: the popup goes, but the hide trigger stays silent and no post appears.
  Run(Make<IAction>(R"({ "$type": "HideActivePopupAction" })"));
  RunFor(2s);
  EXPECT_FALSE(IsShown(typeid(ConfirmDialogPopupModel)));
  EXPECT_TRUE(Items()->TryGetLocationItems("post").empty());

  Run(dialog);
  // The same dialog closed by the hide command does fire the trigger.
  Await(HideElementCommand(
            Elements()
                ->TryGetHandler([](const auto& handler) { return Is<ConfirmDialogPopupModel>(handler->Model()); })
                ->Model())
            .Execute());
  RunFor(2s);
  const auto posts = Items()->TryGetLocationItems("post");
  // Exactly one post also shows that the scripted close had not merely put the reflex off.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts.front()->Model()->AxialPosition(), cell);
  EXPECT_EQ(selected, LiveViewOf(*posts.front())->GameObject());
}

TEST_F(PopupActionsTest, ADialogClosedByItsHideTriggerRunsItsCompleteActionsOnce) {
  StartGame();
  const auto shown = Events("DecorationEvent.DIALOG_SHOWED");
  const auto hidden = Events("DecorationEvent.DIALOG_HIDED");
  const auto done = Events("done");
  const auto dialog = Make<IAction>(R"({ "$type": "ShowDialogPopupAction", "_enterCutSceneMode": true,
    "_characterSpeeches": [{ "_speechLocalizationKey": "popup.confirmation.title" }],
    "_hideTriggers": [{ "$type": "EventTrigger", "_eventName": "enough" }],
    "_completeActions": [{ "$type": "TriggerEventAction", "_message": "done" }] })");
  NodeExtensions::Initialize(dialog, Data);
  // The run is started but not awaited yet, so that it can be seen still waiting while the dialog
  // is up.
  const auto finished = As<IActionAsync>(dialog)->RunAsync(Data);
  Step(30);
  EXPECT_TRUE(IsShown(typeid(DialogPopupModel)));
  EXPECT_EQ(shown.Count(), 1);
  EXPECT_FALSE(finished.IsDone());

  Message::Other::Event::Publish("enough");
  Await(finished);
  // The hide trigger's event comes again after the dialog has ended. The complete actions must not
  // run a second time, so done stays at 1.
  Message::Other::Event::Publish("enough");
  Step(30);
  EXPECT_FALSE(IsShown(typeid(DialogPopupModel)));
  EXPECT_EQ(done.Count(), 1);
  EXPECT_EQ(hidden.Count(), 1);
}

// The photos come one at a time, each when the one before has closed; the actions after them run only after the
// last, and at once when there are none.
TEST_F(PopupActionsTest, PhotosComeOneAtATimeAndTheirActionsRunAfterTheLast) {
  StartGame();
  const auto done = Events("photos_seen");
  // The sprites are passed as JSON text, quotes included, so an empty string makes an empty list.
  const auto photos = [](const std::string& sprites) {
    return R"({ "$type": "ShowPhotosAction", "_photoSprites": [)" + sprites +
           R"(], "_completeActions": [{ "$type": "TriggerEventAction", "_message": "photos_seen" }] })";
  };
  Run(Make<IAction>(photos(R"("Kit/Art/Check", "Kit/Art/Check", "Kit/Art/Check")")));
  // On each pass one photo is up and the final event has not fired yet. Closing it brings the
  // next, and after the third closing nothing is left to show.
  for (int closed = 0; closed < 3; ++closed) {
    ASSERT_TRUE(IsShown(typeid(PhotoPopupModel))) << closed;
    EXPECT_EQ(done.Count(), 0) << closed;
    Await(HideElementCommand(
              Elements()
                  ->TryGetHandler([](const auto& handler) { return Is<PhotoPopupModel>(handler->Model()); })
                  ->Model())
              .Execute());
    Step(30);
  }
  EXPECT_FALSE(IsShown(typeid(PhotoPopupModel)));
  EXPECT_EQ(done.Count(), 1);

  // Without photos there is no popup to wait for: the actions run at once and the count goes from
  // 1 to 2.
  Run(Make<IAction>(photos("")));
  EXPECT_FALSE(IsShown(typeid(PhotoPopupModel)));
  EXPECT_EQ(done.Count(), 2);
}

TEST_F(PopupActionsTest, AStoppedDialogShowsNothingAndItsWaitEndsAtOnce) {
  StartGame();
  const auto started = Events("started");
  const auto dialog = Make<IAction>(R"({ "$type": "ShowDialogPopupAction",
    "_startActions": [{ "$type": "TriggerEventAction", "_message": "started" }] })");
  NodeExtensions::Initialize(dialog, Data);
  // Stopped before it runs, the dialog skips its start actions too, and the run comes back already
  // done, so a script waiting for it is not held up.
  As<IRunOnlyOnStart>(dialog)->Stop();
  EXPECT_TRUE(As<IActionAsync>(dialog)->RunAsync(Data).IsDone());
  Step(30);
  EXPECT_FALSE(IsShown(typeid(DialogPopupModel)));
  EXPECT_EQ(started.Count(), 0);
}

// A dialog drawn with a view of its own names that view among what it loads ahead, and shows itself in it. Scripts
// name that view under either of its two names.
TEST_F(PopupActionsTest, ADialogWithAViewOfItsOwnLoadsThatViewAheadAndShowsIt) {
  StartGame();
  for (const std::string field : {"_overridedPrefab", "_overridedTemplate"}) {
    SCOPED_TRACE(field);
    const auto dialog = Make<IAction>(R"({ "$type": "ShowDialogPopupAction", ")" + field + R"(": "DialogPopupModel",
      "_characterSpeeches": [{ "_speechLocalizationKey": "popup.confirmation.title" }] })");
    ASSERT_TRUE(dialog);
    std::vector<std::string> keys;
    for (const AssetUid& asset : As<IAssetsHolder>(dialog)->GetAssets()) keys.push_back(asset.Key);
    // The speech adds nothing to load, so the one key comes from the view named by the field. A
    // field name that was not understood would leave the list empty.
    EXPECT_EQ(keys.size(), 1u);
    Run(dialog);
    EXPECT_TRUE(IsShown(typeid(DialogPopupModel)));
    // The dialog of the first pass must be gone before the second, or the check there would find
    // it and pass without a new one.
    HideAllPopupsCommand{}.Execute().Forget();
    Step(30);
  }
}

TEST_F(PopupActionsTest, ADecorationRewardIsGivenAndMarkedNewEvenWithoutAnIconToShow) {
  StartGame();
  const int before = Count("lantern");
  Run(Make<IAction>(R"({ "$type": "ShowDecorRewardPopupAction", "_uid": "lantern", "_count": 2,
                         "_iconConfig": "LocationItems/lantern" })"));
  EXPECT_TRUE(IsShown(typeid(DecorRewardPopupModel)));
  // This time no icon is named. The reward must be given all the same, which the count below
  // shows: 2 and 1 make 3 more lanterns.
  Run(Make<IAction>(R"({ "$type": "ShowDecorRewardPopupAction", "_uid": "lantern", "_count": 1 })"));
  EXPECT_EQ(Count("lantern"), before + 3);
  const auto town = LocationUtility::Service()->TryGetLocationModel("town");
  // The item is marked new once for each reward and not for each piece: two entries for three
  // lanterns.
  EXPECT_EQ(std::ranges::count(town->NewShopItems(), "lantern"), 2);
}

}  // namespace
}  // namespace Tidewell
