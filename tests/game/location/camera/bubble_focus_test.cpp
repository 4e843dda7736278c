#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/camera_messages.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A rectangle in screen pixels, y up.
struct ScreenBox {
  float Left, Bottom, Right, Top;
};

ScreenBox OnScreen(const Ref<SceneObject>& object) {
  ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vector3 corner : object->GetRect()->WorldCorners()) {
    const Vector2 point = CameraUtility::GetScreenPositionInUi(corner);
    box = {std::min(box.Left, point.X), std::min(box.Bottom, point.Y), std::max(box.Right, point.X),
           std::max(box.Top, point.Y)};
  }
  return box;
}

// The lowest edge of those counters and buttons along the top of the screen that stand above the box, with everything
// drawn in them: one further along the row leaves it where it is. The energy's video and the regatta stand in the
// counters' row between the energy and the coins, while they show.
float HudBottom(const ScreenBox& under) {
  float bottom = static_cast<float>(Screen::Size().Y);
  for (const char* counter : {"TownScreen/Experience", "TownScreen/Energy", "TownScreen/AdOffer/Offer",
                              "TownScreen/Regatta", "TownScreen/Coins", "TownScreen/Diamonds"}) {
    const auto shown = Scene::Find(counter);
    if (!shown || !shown->IsActiveInHierarchy()) continue;
    ScreenBox whole = OnScreen(shown);
    const auto walk = [&whole](this auto self, const Ref<SceneObject>& object) -> void {
      if (!object->IsActiveInHierarchy() || !object->GetRect()) return;
      if (const auto graphic = object->GetComponent<Graphic>();
          graphic && graphic->IsEnabled() && object->GetRect()->WorldRect().Width > 0) {
        const ScreenBox part = OnScreen(object);
        whole = {std::min(whole.Left, part.Left), std::min(whole.Bottom, part.Bottom),
                 std::max(whole.Right, part.Right), std::max(whole.Top, part.Top)};
      }
      for (const auto& child : object->Children()) self(child);
    };
    walk(shown);
    if (whole.Left < under.Right && under.Left < whole.Right) bottom = std::min(bottom, whole.Bottom);
  }
  return bottom;
}

class BubbleFocusTest : public ItemsTest {
protected:
  // Zooms to that size and scrolls until the first field lies that far from the middle of the screen, in parts of its
  // width and height: (0, 0.4) is just below the top edge.
  static std::string FirstFieldAt(float orthographicSize, Vector2 fromTheMiddle = {0, 0.4f}) {
    Message::Camera::Zoom::Update::Publish(orthographicSize);
    Player::Wait(2s);
    const auto field = Items()->TryGetLocationItems("field").at(0);
    const Vector3 soil = field->ActiveState()->View()->GetPivot(PivotType::Bottom)->WorldPosition();
    const Rect view = CameraUtility::WorldCamera()->WorldRect();
    Message::Camera::Position::UpdateImmediate::Publish(
        Vector3{soil.X - view.Width * fromTheMiddle.X, soil.Y - view.Height * fromTheMiddle.Y, 0});
    Player::Wait(500ms);
    const Vector2 point = CameraUtility::GetScreenPositionInUi(CameraUtility::GetWorldPositionFromWorldToUi(soil));
    return Format("{:.0f},{:.0f}", point.X, static_cast<float>(Screen::Size().Y) - point.Y);
  }
};

TEST_F(BubbleFocusTest, ABubbleOpenedUnderTheCountersIsBroughtBelowThemAtEveryZoom) {
  StartGame();
  for (const float size : {2.0f, 3.6f, 6.0f}) {
    SCOPED_TRACE(size);
    const std::string field = FirstFieldAt(size);
    Player::Tap(field);
    Player::Wait(2s);
    const auto bubble = Scene::Find("FieldBubbleModel");
    ASSERT_TRUE(bubble);
    const ScreenBox box = OnScreen(bubble);
    EXPECT_LE(box.Top, HudBottom(box));
    EXPECT_GE(box.Bottom, 0);
    EXPECT_GE(box.Left, 0);
    EXPECT_LE(box.Right, static_cast<float>(Screen::Size().X));
    Player::Tap("640,700");
    Player::Wait(1s);
  }
}

// From the level of the yacht club the regatta stands in the counters' row beside the coins, its time below it: a
// tree's basket opened under it comes below the whole sticker.
TEST_F(BubbleFocusTest, ABasketOpenedUnderTheRegattaIsBroughtBelowItsTime) {
  StartWithState(R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 15 } })");
  Player::Tap("NewSeasonPopup/Close");  // The week's regatta announces itself.
  Player::Wait(1s);
  const auto regatta = Scene::Find("TownScreen/Regatta");
  ASSERT_TRUE(regatta && regatta->IsActiveInHierarchy());
  const ScreenBox sticker = OnScreen(regatta);
  CreateItem("apple_tree", {32, 32});
  Player::Wait(5min);  // Ripe.
  const auto tree = Item("apple_tree")->ActiveState()->View();
  const Vector3 top = tree->GetPivot(PivotType::Top)->WorldPosition();
  const Vector3 foot = tree->GetPivot(PivotType::Bottom)->WorldPosition();
  const Rect view = CameraUtility::WorldCamera()->WorldRect();
  const Vector2 size{static_cast<float>(Screen::Size().X), static_cast<float>(Screen::Size().Y)};
  // The tree's top a little below the sticker's time, so that its basket would open over the sticker.
  const Vector2 from{((sticker.Left + sticker.Right) / 2) / size.X - 0.5f, (sticker.Bottom - 20) / size.Y - 0.5f};
  Message::Camera::Position::UpdateImmediate::Publish(
      Vector3{top.X - view.Width * from.X, top.Y - view.Height * from.Y, 0});
  Player::Wait(500ms);
  const Vector2 trunk =
      CameraUtility::GetScreenPositionInUi(CameraUtility::GetWorldPositionFromWorldToUi((foot * 3 + top) / 4));
  ASSERT_EQ(InterfaceEdge::CoveredArea(Rect::FromMinMax(trunk - Vector2{2, 2}, trunk + Vector2{2, 2})), 0);
  Player::Tap(Format("{:.0f},{:.0f}", trunk.X, size.Y - trunk.Y));
  Player::Wait(2s);
  const auto bubble = Scene::Find("IconBubbleModel");
  ASSERT_TRUE(bubble && bubble->IsActiveInHierarchy());
  const ScreenBox box = OnScreen(bubble);
  ASSERT_LT(box.Left, sticker.Right);
  ASSERT_LT(sticker.Left, box.Right);
  EXPECT_LE(box.Top, OnScreen(Scene::Find("TownScreen/Regatta/Timer")).Bottom);
  EXPECT_LE(box.Top, HudBottom(box));
}

TEST_F(BubbleFocusTest, ABubbleOpenedAtAnEdgeOfANarrowScreenIsBroughtWhollyOnIt) {
  Screen::SetSize({1024, 768});
  StartGame();
  for (const Vector2 edge : {Vector2{-0.45f, 0}, Vector2{0.45f, 0}, Vector2{0, -0.45f}}) {
    SCOPED_TRACE(Format("{} {}", edge.X, edge.Y));
    Player::Tap(FirstFieldAt(3.6f, edge));
    Player::Wait(2s);
    const auto bubble = Scene::Find("FieldBubbleModel");
    ASSERT_TRUE(bubble);
    const ScreenBox box = OnScreen(bubble);
    EXPECT_GE(box.Left, 0);
    EXPECT_LE(box.Right, 1024);
    EXPECT_GE(box.Bottom, 0);
    EXPECT_LE(box.Top, HudBottom(box));
    Player::Tap("512,740");
    Player::Wait(1s);
  }
}

// A tree whose top stands at the screen's top edge: its basket opens wholly above the screen. The tap that opens it
// brings it onto the screen, below the counters, though the basket's template asks for no focus of its own. The tree
// stands a little right of the middle, between the energy's video and the coins, where a tap on its trunk finds it and
// not a button of the top row; the basket is brought below the video as below the counters.
TEST_F(BubbleFocusTest, ABasketThatATapOpensAboveTheScreenIsBroughtOntoIt) {
  StartWithState(R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 12 } })");
  CreateItem("apple_tree", {32, 32});
  Player::Wait(5min);  // Ripe.
  const auto tree = Item("apple_tree")->ActiveState()->View();
  const Vector3 top = tree->GetPivot(PivotType::Top)->WorldPosition();
  const Vector3 foot = tree->GetPivot(PivotType::Bottom)->WorldPosition();
  const Rect view = CameraUtility::WorldCamera()->WorldRect();
  Message::Camera::Position::UpdateImmediate::Publish(
      Vector3{top.X - view.Width * 0.1f, top.Y - view.Height * 0.5f - 0.2f, 0});
  Player::Wait(500ms);
  // Where the tree shows, a little above its foot: a tap there, as a player's, moves no camera by itself.
  const Vector2 trunk =
      CameraUtility::GetScreenPositionInUi(CameraUtility::GetWorldPositionFromWorldToUi((foot * 3 + top) / 4));
  ASSERT_LT(trunk.Y, static_cast<float>(Screen::Size().Y) - 60);
  ASSERT_EQ(InterfaceEdge::CoveredArea(Rect::FromMinMax(trunk - Vector2{2, 2}, trunk + Vector2{2, 2})), 0);
  Player::Tap(Format("{:.0f},{:.0f}", trunk.X, static_cast<float>(Screen::Size().Y) - trunk.Y));
  Player::Wait(2s);
  const auto bubble = Scene::Find("IconBubbleModel");
  ASSERT_TRUE(bubble && bubble->IsActiveInHierarchy());
  const ScreenBox box = OnScreen(bubble);
  EXPECT_LE(box.Top, HudBottom(box));
  EXPECT_GE(box.Bottom, 0);
}

// The highest top of the buttons along the bottom of the screen that stand under the box: a button further along
// leaves it where it is.
float ButtonsTop(const ScreenBox& over) {
  float top = 0;
  for (const char* button : {"TownScreen/Shop", "TownScreen/LocationButton"})
    if (const ScreenBox box = OnScreen(Scene::Find(button)); box.Left < over.Right && over.Left < box.Right)
      top = std::max(top, box.Top);
  return top;
}

// In the middle of the bottom, and at its left over the shop's button.
TEST_F(BubbleFocusTest, ABubbleOpenedAtTheBottomIsBroughtAboveTheButtonsThere) {
  StartGame();
  for (const float size : {2.0f, 3.6f, 6.0f})
    for (const float across : {0.0f, -0.4f}) {
      SCOPED_TRACE(Format("{} {}", size, across));
      Player::Tap(FirstFieldAt(size, {across, -0.47f}));
      Player::Wait(2s);
      const auto bubble = Scene::Find("FieldBubbleModel");
      ASSERT_TRUE(bubble);
      const ScreenBox box = OnScreen(bubble);
      EXPECT_GE(box.Bottom, ButtonsTop(box));
      EXPECT_GE(box.Bottom, 0);
      EXPECT_GE(box.Left, 0);
      EXPECT_EQ(InterfaceEdge::CoveredArea(Rect::FromMinMax({box.Left, box.Bottom}, {box.Right, box.Top}),
                                           PassingEdges::Ignored),
                0);
      Player::Tap("640,60");
      Player::Wait(1s);
    }
}

// The cafeteria stands at the left of the town, with its bubble over it from the start: both are whole on screen, and
// the cafeteria answers a tap.
void ExpectTheCafeteriaWholeOnAScreenOfHeight(float height) {
  const auto bubble = Scene::Find("DishBubble");
  ASSERT_TRUE(bubble && bubble->IsActiveInHierarchy());
  const ScreenBox box = OnScreen(bubble);
  EXPECT_GE(box.Left, 0);
  EXPECT_LE(box.Top, height);
  Player::Tap("item:cafeteria");
  Player::Expect("Cook");
}

TEST_F(BubbleFocusTest, ANarrowScreenStartsWithTheWholeWidthOfTheTownOnIt) {
  Screen::SetSize({1024, 768});
  StartPastTheLesson();
  Player::Wait(1s);
  ExpectTheCafeteriaWholeOnAScreenOfHeight(768);
}

// A window made narrower while the game runs keeps that width too.
TEST_F(BubbleFocusTest, AWindowMadeNarrowerKeepsTheWholeWidthOfTheTownOnIt) {
  StartPastTheLesson();
  Player::Wait(1s);
  Screen::SetSize({1024, 768});
  Player::Wait(1s);
  ExpectTheCafeteriaWholeOnAScreenOfHeight(768);
}

}  // namespace
}  // namespace Tidewell
