#include "game/location/camera/camera_controller.h"

#include <algorithm>
#include <tuple>

#include "engine/assets/assets.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/location/camera/camera_focus_handler.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

namespace Scroll = Message::Input::Scroll;
namespace Pinch = Message::Input::Zoom;
namespace Focus = Message::Camera::Position;

// A view of 32 by 16 units in a world of 100 by 100, with the settings' own defaults.
class CameraControllerTest : public EngineTest {
protected:
  CameraControllerTest() {
    Screen::SetSize({1000, 500});
    AddAsset("TestCamera.json", R"({ "position": [0, 0, -100], "components": [
      { "$type": "Camera", "_orthographicSize": 8 },
      { "$type": "CameraController", "_focusSettings": { "_paddingMax": [0.8, 0.8] },
        "_scrollSettings": { "_config": { "$type": "CameraScrollSettingsConfig" } },
        "_zoomSettings": { "_config": { "$type": "CameraZoomSettingsConfig" } } }] })");
    Controller = Assets::Load<SceneObject>("TestCamera")->Instantiate()->GetComponent<CameraController>();
    Controller->Initialize();
    Controller->Subscribe();
    Controller->SetBounds(Rect::Around({}, {100, 100}));
  }
  ~CameraControllerTest() override { Controller->Release(); }

  Vector2 At() const { return Controller->Owner()->Position().XY(); }
  float Size() const { return Controller->GetCamera()->OrthographicSize(); }
  void Settle() {
    RunUntil([&] { return !Controller->IsUpdating(); });
    Step(2);
  }

  static void Flick(Vector2 step) {
    Scroll::Begin::Publish();
    Scroll::Update::Publish(step);
    Scroll::End::Publish();
  }

  static void PinchBy(float delta) {
    Pinch::Begin::Publish();
    Pinch::Update::Publish(delta);
    Pinch::End::Publish();
  }

  Ref<CameraController> Controller;
};

// The map is laid out for 16:9: a narrower screen starts further out, with as much of its width; a wider one as it is.
TEST_F(CameraControllerTest, ANarrowerScreenStartsOutWithTheWidthOfTheLayout) {
  for (const auto& [screen, size] :
       {std::pair{Vector2Int{1280, 720}, 8.0f}, {{1024, 768}, 8 * (16.0f / 9) / (4.0f / 3)}, {{2000, 1000}, 8.0f}}) {
    Screen::SetSize(screen);
    const auto other = Assets::Load<SceneObject>("TestCamera")->Instantiate()->GetComponent<CameraController>();
    other->Initialize();
    EXPECT_NEAR(other->GetCamera()->OrthographicSize(), size, 1e-3f);
    other->Release();
  }
}

// A window made narrower zooms out to keep the width it showed, up to the layout's width and the zoom limit; it never
// zooms in, and going back and forth does not creep outwards.
TEST_F(CameraControllerTest, ANarrowerWindowKeepsTheWidthItShowed) {
  const float layout = 2 * 8 * (16.0f / 9);
  for (const auto& [zoom, screen, size] : {std::tuple{8.0f, Vector2Int{1024, 768}, layout / (2 * 4.0f / 3)},
                                           {6.0f, {1024, 768}, 24 / (2 * 4.0f / 3)},
                                           {12.0f, {1024, 768}, 12.0f},
                                           {8.0f, {500, 1000}, 12.0f},
                                           {8.0f, {2000, 500}, 8.0f}}) {
    SCOPED_TRACE(screen.X);
    Screen::SetSize({1000, 500});
    Controller->SetZoom(zoom);
    Screen::SetSize(screen);
    Step();
    EXPECT_NEAR(Size(), size, 1e-3f);
  }
  Screen::SetSize({1280, 720});
  Screen::SetSize({1024, 768});
  Screen::SetSize({1280, 720});
  Screen::SetSize({1024, 768});
  Step();
  EXPECT_NEAR(Size(), layout / (2 * 4.0f / 3), 1e-3f);
}

TEST_F(CameraControllerTest, OnlyAFastReleaseGlidesAndItsEndIsAnnouncedOnce) {
  std::vector<std::string> events;
  const auto listening =
      Message::Other::Event::Subscribe([&](const Message::Other::Event& event) { events.push_back(event.EventName); });
  Flick({0.08f, 0});
  Step(5);
  EXPECT_TRUE(events.empty());

  Flick({2, 0});
  Settle();
  EXPECT_LT(At().X, -4);
  EXPECT_EQ(events.at(0), "CheckCameraMove.ON_MOVE");
  EXPECT_EQ(events.back(), "CheckCameraMove.ON_MOVE_COMPLETE");
  EXPECT_EQ(std::ranges::count(events, events.back()), 1);
}

// A touch during the glide stops the map where it stands, as it would stop under a finger, and ends the move.
TEST_F(CameraControllerTest, ATouchStopsTheGlide) {
  std::vector<std::string> events;
  const auto listening =
      Message::Other::Event::Subscribe([&](const Message::Other::Event& event) { events.push_back(event.EventName); });
  Flick({2, 0});
  Step(3);
  const Vector2 touched = At();
  Message::Input::PointerDown::Publish();
  Step(20);
  EXPECT_FLOAT_EQ(At().X, touched.X);
  EXPECT_FALSE(Controller->IsUpdating());
  EXPECT_EQ(events.back(), "CheckCameraMove.ON_MOVE_COMPLETE");
  EXPECT_EQ(std::ranges::count(events, events.back()), 1);
}

TEST_F(CameraControllerTest, AScrollThatRestsBeforeItsReleaseStopsWhereItRested) {
  Scroll::Begin::Publish();
  Scroll::Update::Publish(Vector2{2, 0});
  RunFor(300ms);
  Scroll::End::Publish();
  Settle();
  EXPECT_FLOAT_EQ(At().X, -2);
}

TEST_F(CameraControllerTest, TheViewNeverLeavesTheWorld) {
  Flick({-500, 500});
  Settle();
  EXPECT_EQ(At(), (Vector2{34, -42}));

  Screen::SetSize({1500, 500});
  Step();
  EXPECT_FLOAT_EQ(At().X, 26);

  Screen::SetSize({1000, 500});
  Controller->SetBounds(Rect::Around({}, {40, 100}));
  Controller->SetZoom(12);
  EXPECT_FLOAT_EQ(Size(), 10);
}

TEST_F(CameraControllerTest, APinchPastTheLimitWaitsAndSpringsBack) {
  PinchBy(-2);
  RunFor(900ms);
  EXPECT_EQ(Size(), 14);
  EXPECT_TRUE(Controller->IsUpdating());
  RunFor(1200ms);
  EXPECT_FLOAT_EQ(Size(), 12);
  EXPECT_FALSE(Controller->IsUpdating());
}

TEST_F(CameraControllerTest, ALockedCameraIgnoresGesturesAndRequests) {
  Controller->SetCameraLocking(true);
  Flick({5, 0});
  PinchBy(0.2f);
  Focus::FocusToPosition::Publish(Vector3(9, 9, 0));
  RunFor(2s);
  EXPECT_EQ(At(), Vector2{});
  EXPECT_EQ(Size(), 8);
}

TEST_F(CameraControllerTest, FocusRequestsTakeTurnsUnlessOneClearsOrLocksTheQueue) {
  Focus::FocusToPosition::Publish(Vector3(10, 0, 0));
  Focus::FocusToPosition::Publish(Vector3(10, 500, 0));
  RunFor(900ms);
  EXPECT_EQ(At().Y, 0);
  RunFor(1300ms);
  EXPECT_EQ(At(), (Vector2{10, 40}));  // One border inside the edge.

  Focus::FocusToPosition::Publish(Vector3(-20, 0, 0));
  Focus::FocusToPosition::Publish(Vector3(3, 3, 0), false, false, true, true);
  Focus::FocusToPosition::Publish(Vector3(7, 7, 0), false, false, true);
  RunFor(1100ms);
  EXPECT_EQ(At(), (Vector2{3, 3}));

  Focus::FocusToPosition::Publish(Vector3(7, 7, 0), true);
  Settle();
  EXPECT_EQ(At(), (Vector2{3, 7}));
  EXPECT_EQ(Controller->Owner()->Position().Z, -100);
}

TEST_F(CameraControllerTest, ARectangleIsBroughtJustInsideThePaddedView) {
  Focus::FocusToRect::Publish(Rect{10, 0, 4, 2});
  EXPECT_FALSE(Controller->IsUpdating());
  Focus::FocusToRect::Publish(Rect{14, 0, 4, 2});
  Settle();
  EXPECT_NEAR(At().X, 2.8, 0.001);  // 0.8 units of padding: the rectangle's right edge stands 25 pixels in.
  EXPECT_NEAR(At().Y, 0, 0.001);
}

// With no world margin on the left, a rectangle at the view's edge still keeps the interface's 8 pixels from it.
TEST_F(CameraControllerTest, ARectangleAtTheEdgeKeepsTheInterfacesMarginToo) {
  Focus::FocusToRect::Publish(Rect{-16, 0, 2, 2});
  Settle();
  EXPECT_NEAR(At().X, -8 / 31.25, 0.001);
  EXPECT_NEAR(At().Y, 0, 0.001);
}

// Whether a pan could bring a rectangle clear of the buttons is asked without moving the camera, within its bounds: the
// view of 32 by 16 units is 31.25 pixels to the unit, its centre goes no further than 32 and 40 units from the world's,
// and a boat's button covers the screen's lower left corner.
TEST_F(CameraControllerTest, APanCanShowWhatNoButtonCoversAtEveryPlaceInItsBounds) {
  AddAsset("Hud.json", R"({ "size": [1, 1], "components": [{ "$type": "Canvas" }], "children": [
      { "name": "Boat", "anchor": "bottom-left", "position": [10, 10], "size": [100, 100], "pivot": [0, 0],
        "components": [{ "$type": "InterfaceEdge", "_side": "Left" }] }] })");
  Scene::Load(Assets::Load<SceneObject>("Hud"));
  Step();
  const struct {
    const char* What;
    Rect World;
    bool CanShow;
  } cases[] = {
      {"in plain view", {0, 0, 1, 1}, true},
      {"under the button, with the world going on beyond it", {-15, -7, 1, 1}, true},
      {"in the world's corner, under the button wherever the camera may stand", {-47.5f, -47.5f, 1, 1}, false},
      {"in the world's corner, above the button once the camera stands at its edge", {-47, -43, 1, 1}, true},
      {"at the world's edge, nearer to it than the interface's margin", {-48, 0, 1, 1}, false},
      {"beyond the world", {60, 0, 1, 1}, false},
  };
  for (const auto& [what, world, canShow] : cases) {
    EXPECT_EQ(Controller->CanShowClearOfInterface(world), canShow) << what;
    EXPECT_EQ(At(), Vector2{}) << what;
    EXPECT_FALSE(Controller->IsUpdating()) << what;
  }
}

// A bubble is focused as it opens, while it still grows in from half its size: the camera must make room for all of it.
TEST_F(CameraControllerTest, AFocusedElementCountsAtItsOpenSizeWhileItGrowsIn) {
  const auto parent = SceneObject::CreateRect("Layer");
  parent->SetLocalScale({2, 2, 1});
  const auto bubble = SceneObject::CreateRect("Bubble", parent);
  bubble->GetRect()->SetSize({100, 50});
  bubble->GetRect()->SetPivot({0.5f, 0});
  bubble->SetLocalPosition({10, 20, 0});
  const auto target = bubble->AddComponent<CameraFocusTarget>();
  const Rect open = target->WorldRect();
  bubble->SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(target->WorldRect(), open);
  EXPECT_EQ(open, (Rect{-80, 40, 200, 100}));
}

TEST_F(CameraControllerTest, ADragAtTheEdgeScrollsAndReportsTheShift) {
  std::vector<Vector3> shifts;
  for (const float x : {0.0f, 15.5f})
    Message::Input::DragScroll::Update::Publish(Vector3(x, 0, 0), [&](Vector3 shift) { shifts.push_back(shift); });
  EXPECT_EQ(shifts, (std::vector<Vector3>{{}, {0.3f, 0, 0}}));
}

}  // namespace
}  // namespace Tidewell
