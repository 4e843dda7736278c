/*
 * Drives taps, long presses, click commands and camera requests against a fountain in a running
 * game, and checks what is selected, outlined, clicked or announced. The fixture centres the
 * camera on the fountain, turns world points into pointer input and reads the selection back
 * through the session's interaction provider. Pointer tests go through Press and Lift, which also
 * advance the game, while others execute a command or publish a message directly. Time matters
 * throughout: the length of a hold and the pause between taps decide the outcome.
 */
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/frame.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/messages/input_messages.h"
#include "game/core/scene/renderer_controller.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/input/interaction/perform_click_command.h"
#include "game/location/input/interaction/selected_view.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "tests/support/items_test.h"

namespace Tidewell {
namespace {

// A fountain of two by two cells in the middle of the screen.
class InteractionTest : public ItemsTest {
protected:
  static constexpr Vector2Int Cell{34, 34};

  // The order counts: the fountain needs a started game, and the camera is placed from Middle,
  // which reads the fountain's view. The run at the end lets the scene settle before a test taps.
  void SetUp() override {
    StartGame();
    Fountain = CreateItem("fountain", Cell);
    CameraUtility::WorldCamera()->Owner()->SetPosition({Middle().XY(), -110});
    RunFor(2s);
  }

  // Looks the view up through the active state on every call, so it follows the item if its state
  // changes.
  static Ref<IView> ViewOf(const Ref<ILocationItem>& item) { return item->ActiveState()->View(); }
  Vector3 Middle() const { return ViewOf(Fountain)->GameObject()->Position() - Vector3(0, 0.25f, 0); }
  static Ref<IInteractionProvider> Interaction() { return Session::Provider::Get<IInteractionProvider>(); }

  // Gives null when no view is selected, which is how the tests recognise an empty selection.
  static Ref<ILocationObject> Selected() {
    const auto view = Interaction()->SelectedView();
    return view ? view->GetLocationObject() : nullptr;
  }

  // Null while it is hidden.
  static Ref<SpriteRenderer> Shown(const std::string& path);

  // The pointer moves before the button goes down, so the press lands on the new point. The button
  // stays held until Lift, which lets a test measure a long press.
  void Press(Vector3 world) {
    Input::FeedPointerMove(0, CameraUtility::WorldCamera()->WorldToScreenPoint(world).XY());
    Input::FeedPointerButton(0, true);
    Step();
  }
  // The second that passes here is short enough for the next tap to count as a repeated one. A
  // much longer run would break the walk down a stack.
  void Lift() {
    Input::FeedPointerButton(0, false);
    RunFor(1s);
  }
  void Tap(Vector3 world) {
    Press(world);
    Lift();
  }

  Ref<ILocationItem> Fountain;
};

Ref<SpriteRenderer> InteractionTest::Shown(const std::string& path) {
  // Tries the path under every root and passes over an inactive match, so a hidden object under
  // one root does not mask a shown one under another.
  for (const auto& root : Scene::Roots())
    if (const auto found = root->Find(path); found && found->IsActiveInHierarchy())
      if (const auto renderer = found->GetComponent<SpriteRenderer>()) return renderer;
  return nullptr;
}

TEST_F(InteractionTest, ATapSelectsAndOutlinesAnItemUntilTheGroundIsTapped) {
  Tap(Middle());
  EXPECT_EQ(Selected(), Fountain);
  EXPECT_EQ(Shown("Outline")->GetSprite()->Name(), "Outline2");
  EXPECT_LT(Distance(Shown("Outline")->Owner()->Position().XY(), Middle().XY()), 0.001f);

  // This point lies 1.2 units below the fountain's middle, past its edge, so the tap meets bare
  // ground.
  Tap(Middle() - Vector3(0, 1.2f, 0));
  EXPECT_EQ(Selected(), nullptr);
  EXPECT_EQ(Shown("Outline"), nullptr);
}

TEST_F(InteractionTest, RepeatedTapsWalkDownAStackOfItems) {
  const auto nearer = CreateItem("palm", Cell + Vector2Int{2, 2});
  RunFor(1s);
  // Both items lie under the tapped point. The first tap takes the nearer, the second the fountain
  // behind it, and the third starts over at the top.
  for (const auto& expected : {nearer, Fountain, nearer}) {
    Tap(Middle() - Vector3(0, 0.3f, 0));
    EXPECT_EQ(Selected(), expected);
  }
}

// The goods waiting over a factory stand where the field behind it is hit too: a later tap on them is the factory's.
TEST_F(InteractionTest, ATapAfterAPauseOrOnAnotherStackStartsAtTheTop) {
  const auto nearer = CreateItem("palm", Cell + Vector2Int{2, 2});
  RunFor(1s);
  const Vector3 stacked = Middle() - Vector3(0, 0.3f, 0);

  Tap(stacked);
  RunFor(5s);
  // Without the pause this would be the second tap of a walk and would select the fountain, as in
  // the test above.
  Tap(stacked);
  EXPECT_EQ(Selected(), nearer);

  // A tap higher up reaches the fountain and ends the walk on the first stack.
  Tap(Middle() + Vector3(0, 0.3f, 0));
  EXPECT_EQ(Selected(), Fountain);
  Tap(stacked);
  EXPECT_EQ(Selected(), nearer);
}

TEST_F(InteractionTest, SelectingTheSelectedItemAgainIsSilentAndItsRemovalEndsTheSelection) {
  int selections = 0;
  const auto counting = Message::LocationItem::Selected::Subscribe([&] { ++selections; });
  // Executing the command directly leaves the pointer out, so both clicks go to the same view and
  // the second finds it already selected.
  for (int click = 0; click < 2; ++click) Await(PerformClickCommand{ViewOf(Fountain)}.Execute());
  EXPECT_EQ(selections, 1);

  // The message alone must clear the selection, since the fountain itself is not taken out of the
  // scene here.
  Message::LocationItem::Removed::Publish(
      std::vector<Message::LocationItem::Removed::Item>{{Fountain->Model(), Fountain}});
  EXPECT_EQ(Selected(), nullptr);
}

TEST_F(InteractionTest, ATapReachesTheViewOfTheItemUnderItAndNoOther) {
  const std::vector<Ref<ILocationItem>> items{Fountain, CreateItem("palm", Cell - Vector2Int{1, 0}),
                                              CreateItem("palm", Cell - Vector2Int{0, 1})};
  std::vector<int> taps(items.size());
  Subscriptions counting;
  // Each handler keeps its own copy of the index but shares the counters, so a click raises the
  // count of the item it reached.
  for (size_t index = 0; index < items.size(); ++index)
    counting += ViewOf(items[index])->ClickEvent().Subscribe([&taps, index] { ++taps[index]; });
  RunFor(1s);

  Tap(Middle());
  EXPECT_EQ(taps, (std::vector{1, 0, 0}));
  Tap(ViewOf(items[2])->GameObject()->Position() + Vector3(0, 0.3f, 0));
  EXPECT_EQ(taps, (std::vector{1, 0, 1}));
  Tap(Middle() - Vector3(0, 1.2f, 0));
  EXPECT_EQ(taps, (std::vector{1, 0, 1}));
}

TEST_F(InteractionTest, AViewTakesATapOnlyWhenItIsSeenInFullAndNothingIsBeingPlaced) {
  const auto view = ViewOf(Fountain);
  const auto renderers = view->GetRendererController();
  struct Case {
    const char* Name;
    std::function<void()> Arrange;
    bool AllowOutsideScreen;
    int Taps;
  };
  // Hidden renderers block the click in the third case, and the same arrangement passes in the
  // fourth because the command allows it.
  const std::vector<Case> cases{
      {"in sight", [] {}, false, 1},
      {"faded", [&] { view->SetVisibleAlpha(0.5f); }, false, 0},
      {"out of sight", [&] { renderers->SetVisible(false); }, false, 0},
      {"out of sight, asked to", [&] { renderers->SetVisible(false); }, true, 1},
      {"while an item is placed", [] { Interaction()->SetIsDragNow(true); }, false, 0},
  };
  for (const Case& test : cases) {
    int taps = 0;
    const auto counting = view->ClickEvent().Subscribe([&] { ++taps; });
    test.Arrange();
    Await(PerformClickCommand{view, test.AllowOutsideScreen}.Execute());
    EXPECT_EQ(taps, test.Taps) << test.Name;
    // The cases share one fountain and one provider, so alpha, visibility and the drag flag are
    // put back before the next. Otherwise a view left hidden could decide a later case.
    view->SetVisibleAlpha(1);
    renderers->SetVisible(true);
    Interaction()->SetIsDragNow(false);
  }
}

// The shop and the interface hear of every set, also one that changes nothing.
TEST_F(InteractionTest, EachSetOfTheFriendlyDragFlagIsAnnounced) {
  std::vector<bool> heard;
  const auto starts = Message::Shop::FriendlyMoveStart::Subscribe([&] { heard.push_back(true); });
  const auto ends = Message::Shop::FriendlyMoveEnd::Subscribe([&] { heard.push_back(false); });
  Interaction()->SetIsDragNow(true);
  Interaction()->SetIsDragNow(false);
  Interaction()->SetIsDragNow(false);
  // The last entry comes from clearing a flag that was already clear.
  EXPECT_EQ(heard, (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(Interaction()->IsDragNow());
}

TEST_F(InteractionTest, ALongPressFillsTheArrowUnlessAnItemIsBeingPlaced) {
  Press(Middle());
  // The sprite expected next belongs to this hold time, so a change to the arrow's delay or pace
  // shows up here.
  RunFor(330ms);
  EXPECT_EQ(Shown("LiftArrow")->GetSprite()->Name(), "Lift3");
  Lift();
  EXPECT_EQ(Shown("LiftArrow"), nullptr);

  // The same hold follows with the flag set, so a missing arrow can be put down to the flag and
  // not to a shorter press.
  Interaction()->SetIsDragNow(true);
  Press(Middle());
  RunFor(330ms);
  EXPECT_EQ(Shown("LiftArrow"), nullptr);
}

TEST_F(InteractionTest, TheCameraIsSentToAnItemsTopOrToACell) {
  std::vector<Vector2> asked;
  using Request = Message::Camera::Position::FocusToPosition;
  const auto listening =
      Request::Subscribe([&](const Request& request) { asked.push_back(request.WorldPosition.XY()); });
  Await(FocusCameraCommand{Fountain}.Execute());
  Await(FocusCameraCommand{Cell}.Execute());
  // A null item sends no request, which is why two positions are expected from three commands.
  Await(FocusCameraCommand{Ref<ILocationItem>()}.Execute());

  const auto view = ViewOf(Fountain);
  // The item is focused at its top pivot, the cell at its own position. That equals the position
  // of the fountain's view, as the fountain was created on this cell.
  EXPECT_EQ(asked,
            (std::vector{view->GetPivot(PivotType::Top)->WorldPosition().XY(), view->GameObject()->Position().XY()}));
}

}  // namespace
}  // namespace Tidewell
