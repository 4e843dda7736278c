#include "engine/render/screen.h"

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/ui/animations/ui_animation.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/screen/screen_rations_config.h"
#include "game/ui/framework/screen/ui_scaler.h"
#include "game/ui/ui_messages.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using UiScreenTest = EngineTest;

TEST_F(UiScreenTest, AResizerAddsItsInsetOnceHoweverOftenTheScreenTurns) {
  Screen::SetSize({2400, 1080});
  Screen::SetSafeArea({100, 0, 2300, 1080});
  AddAsset("Bar.json", R"({ "size": [50, 20], "components": [{ "$type": "SaveAreaResizer", "_type": "LeftX" }] })");
  const auto bar = Assets::Load<SceneObject>("Bar")->Instantiate();
  Step();
  Message::Ui::ScreenOrientation::OnChange::Publish(ScreenOrientation::LandscapeRight);
  EXPECT_EQ(bar->GetRect()->SizeDelta(), (Vector2{152, 20}));
}

TEST_F(UiScreenTest, ScalesFollowTheShapeOfTheScreen) {
  AddAsset(
      "Rations.json",
      R"({ "$type": "LayerRationsConfig", "_rations": [{ "_multiplier": 1.1, "_widht": 1.5 }, { "_multiplier": 1.3, "_widht": 2.005 }] })");
  for (const auto& [width, multiplier] : {std::pair{1330, 1.0f}, {1600, 1.1f}, {2000, 1.3f}}) {
    Screen::SetSize({width, 1000});
    EXPECT_FLOAT_EQ(Assets::Load<LayerRationsConfig>("Rations")->GetResolutionMultiplier(), multiplier);
  }
  Screen::SetDpi(160);
  EXPECT_EQ(UIScaler::UIScale(2400, 1080), 0.75f);
  Screen::SetDpi(400);
  EXPECT_EQ(UIScaler::UIScale(2400, 1080), 0.84375f);
}

TEST_F(UiScreenTest, AHideInterruptsAShowAndEndsItsWait) {
  AddAsset(
      "Fade.json",
      R"({ "size": [9, 9], "components": [{ "$type": "CanvasGroup" }, { "$type": "AlphaUIAnimation", "_showSettings": { "Duration": 1 } }] })");
  const auto object = Assets::Load<SceneObject>("Fade")->Instantiate();
  const Task<> show = object->GetComponent<IUIAnimation>()->Show();
  RunFor(300ms);
  const Task<> hide = object->GetComponent<IUIAnimation>()->Hide();
  EXPECT_TRUE(show.IsSucceeded());
  EXPECT_EQ(object->GetComponent<CanvasGroup>()->Alpha(), 1);
  Await(hide);
  EXPECT_EQ(object->GetComponent<CanvasGroup>()->Alpha(), 0);
}

// A screen of 1280x720 with a button in the bottom-left corner, a bar along the top and a column at the right.
TEST_F(UiScreenTest, AButtonPushesOnlyWhatWouldLieOverIt) {
  Screen::SetSize({1280, 720});
  AddAsset("Hud.json", R"({ "size": [1, 1], "components": [{ "$type": "Canvas" }], "children": [
      { "name": "Shop", "anchor": "bottom-left", "position": [16, 12], "size": [100, 100],
        "components": [{ "$type": "InterfaceEdge", "_side": "Bottom" }] },
      { "name": "Level", "anchor": "top-left", "position": [16, -10], "size": [300, 70],
        "components": [{ "$type": "InterfaceEdge", "_side": "Top" }] },
      { "name": "Offers", "anchor": "top-right", "position": [-10, -100], "size": [100, 200],
        "components": [{ "$type": "InterfaceEdge", "_side": "Right" }] }] })");
  Scene::Load(Assets::Load<SceneObject>("Hud"));
  Step();
  const Vector2 gap{10, 10};
  const Vector2 none{};
  // Just above the button's height: over the button it rises clear of it, in the middle of the screen it stays.
  EXPECT_EQ(InterfaceEdge::ClearanceShift({40, 100, 80, 60}, gap), (Vector2{0, 22}));
  EXPECT_EQ(InterfaceEdge::ClearanceShift({600, 100, 80, 60}, gap), none);
  // Under the top bar only where the bar is; the gaps between its counters are free.
  EXPECT_EQ(InterfaceEdge::ClearanceShift({200, 600, 80, 60}, gap), (Vector2{0, -30}));
  EXPECT_EQ(InterfaceEdge::ClearanceShift({600, 600, 80, 60}, gap), none);
  // The column at the right pushes what stands beside it, and nothing above or below it.
  EXPECT_EQ(InterfaceEdge::ClearanceShift({1150, 450, 80, 60}, gap), (Vector2{-70, 0}));
  EXPECT_EQ(InterfaceEdge::ClearanceShift({1150, 200, 80, 60}, gap), none);
}

// A counter with its timer hung below it, the empty place of a marker that is not shown under that, and a pivot for
// flying texts beside it.
TEST_F(UiScreenTest, ACounterTakesRoomOnlyWhereSomethingOfItIsDrawn) {
  Screen::SetSize({1280, 720});
  AddAsset("Hud.json", R"({ "size": [1, 1], "components": [{ "$type": "Canvas" }], "children": [
      { "name": "Counter", "anchor": "top-left", "position": [16, -10], "size": [300, 70],
        "components": [{ "$type": "InterfaceEdge", "_side": "Top" }], "children": [
        { "name": "Timer", "anchor": "bottom", "position": [0, -40], "size": [100, 30], "components": [{ "$type": "Image" }] },
        { "name": "Marker", "anchor": "bottom-right", "position": [0, -90], "size": [40, 40], "children": [
          { "name": "Mark", "anchor": "fill", "active": false, "components": [{ "$type": "Image" }] }] },
        { "name": "Pivot", "anchor": "right", "position": [100, 0], "size": [2, 2] }] }] })");
  Scene::Load(Assets::Load<SceneObject>("Hud"));
  Step();
  const auto counter = Scene::Find("Counter")->GetComponent<InterfaceEdge>();
  EXPECT_EQ(counter->OnScreen(), (Rect{16, 600, 300, 110}));
  Scene::Find("Counter/Marker/Mark")->SetActive(true);
  EXPECT_EQ(counter->OnScreen(), (Rect{16, 550, 300, 160}));
}

// A row of icons at the left, as the running events under the quests: a bubble pushed off one icon onto the next
// slides on past the row's end.
TEST_F(UiScreenTest, ABubblePushedOntoTheNextButtonOfARowSlidesPastIt) {
  Screen::SetSize({1280, 720});
  AddAsset("Hud.json", R"({ "size": [1, 1], "components": [{ "$type": "Canvas" }], "children": [
      { "name": "First", "anchor": "top-left", "position": [14, -214], "size": [100, 118],
        "components": [{ "$type": "InterfaceEdge", "_side": "Left" }] },
      { "name": "Second", "anchor": "top-left", "position": [124, -214], "size": [100, 118],
        "components": [{ "$type": "InterfaceEdge", "_side": "Left" }] },
      { "name": "News", "anchor": "top-left", "position": [240, -96], "size": [72, 75],
        "components": [{ "$type": "InterfaceEdge", "_side": "Top" }] }] })");
  Scene::Load(Assets::Load<SceneObject>("Hud"));
  Step();
  // Over the first icon; moved clear of it alone, it would stand over the second.
  EXPECT_EQ(InterfaceEdge::ClearanceShift({60, 420, 80, 60}, {10, 10}), (Vector2{174, 0}));
  // Over the second only, it moves past it once.
  EXPECT_EQ(InterfaceEdge::ClearanceShift({200, 420, 80, 60}, {10, 10}), (Vector2{34, 0}));
  // Past the row and under the button beside its top, it goes down below that button too.
  EXPECT_EQ(InterfaceEdge::ClearanceShift({150, 500, 80, 60}, {10, 10}), (Vector2{84, -21}));
}

// What the camera focuses on goes the shortest way clear of the edges that stand by it, each where it stands: the
// shop's button in the corner, a column of icons at the left above it, the level's bar at the top, a column of offers
// at the right. Pieces that must stand clear, as a factory's strip and queue, move together.
TEST_F(UiScreenTest, TheCameraTakesWhatItFocusesOnTheShortestWayOffTheEdgesBesideIt) {
  Screen::SetSize({1280, 720});
  AddAsset("Hud.json", R"({ "size": [1, 1], "components": [{ "$type": "Canvas" }], "children": [
      { "name": "Shop", "anchor": "bottom-left", "position": [16, 12], "size": [100, 100],
        "components": [{ "$type": "InterfaceEdge", "_side": "Bottom" }] },
      { "name": "Icons", "anchor": "top-left", "position": [14, -214], "size": [100, 118],
        "components": [{ "$type": "InterfaceEdge", "_side": "Left" }] },
      { "name": "Level", "anchor": "top-left", "position": [16, -10], "size": [300, 70],
        "components": [{ "$type": "InterfaceEdge", "_side": "Top" }] },
      { "name": "Offers", "anchor": "top-right", "position": [-10, -100], "size": [100, 200],
        "components": [{ "$type": "InterfaceEdge", "_side": "Right" }] }] })");
  Scene::Load(Assets::Load<SceneObject>("Hud"));
  Step();
  const Rect bounds{10, 10, 1260, 700};
  const auto shift = [&](std::vector<Rect> parts) { return InterfaceEdge::ShiftClearOfEdges(parts, bounds, 10); };
  const struct {
    const char* What;
    std::vector<Rect> Parts;
    Vector2 Shift;
  } cases[] = {
      {"clear in the middle", {{600, 300, 80, 60}}, {}},
      {"below the icons and above the shop: the column leaves it be", {{40, 200, 80, 60}}, {}},
      {"over the icons: out beside them", {{40, 420, 80, 60}}, {84, 0}},
      {"over the column of offers: out beside it", {{1150, 450, 80, 60}}, {-70, 0}},
      {"past the screen's edge: in by the gap", {{-20, 300, 80, 60}}, {30, 0}},
      {"a strip under the bar with its queue below: both go down",
       {{250, 620, 200, 80}, {200, 200, 300, 150}},
       {0, -70}},
  };
  for (const auto& [what, parts, expected] : cases) EXPECT_EQ(shift(parts), expected) << what;
}

// A notice that slides out below the top bar for a moment pushes what follows the map, and leaves the camera's framing
// to the bar.
TEST_F(UiScreenTest, ANoticeThatPassesPushesBubblesButNotTheCamera) {
  Screen::SetSize({1280, 720});
  AddAsset("Hud.json", R"({ "size": [1, 1], "components": [{ "$type": "Canvas" }], "children": [
      { "name": "Level", "anchor": "top-left", "position": [16, -10], "size": [300, 70],
        "components": [{ "$type": "InterfaceEdge", "_side": "Top" }] },
      { "name": "Notice", "anchor": "top-left", "position": [16, -96], "size": [300, 64],
        "components": [{ "$type": "InterfaceEdge", "_side": "Top", "_passing": true }] }] })");
  Scene::Load(Assets::Load<SceneObject>("Hud"));
  Step();
  EXPECT_EQ(InterfaceEdge::ClearanceShift({100, 500, 80, 60}, {10, 10}), (Vector2{0, -10}));
  EXPECT_EQ(InterfaceEdge::FreeArea({0, 0, 1280, 720}).Max().Y, 640);
  Scene::Find("Notice")->SetActive(false);
  EXPECT_EQ(InterfaceEdge::ClearanceShift({100, 500, 80, 60}, {10, 10}), (Vector2{}));
}

// The edges' rectangles are kept between placements, so each change under an edge, or above it, must reach the next.
// A shop button with a badge on top, in a column that can fade; a bubble just above the button.
TEST_F(UiScreenTest, EachPlacementMeetsTheEdgesAsTheyStandNow) {
  Screen::SetSize({1280, 720});
  AddAsset("Hud.json", R"({ "size": [1, 1], "components": [{ "$type": "Canvas" }], "children": [
      { "name": "Column", "anchor": "bottom-left", "size": [200, 200], "components": [{ "$type": "CanvasGroup" }],
        "children": [
        { "name": "Shop", "anchor": "bottom-left", "position": [16, 12], "size": [100, 100],
          "components": [{ "$type": "InterfaceEdge", "_side": "Bottom" }], "children": [
          { "name": "Badge", "anchor": "top", "position": [0, 20], "size": [40, 40],
            "components": [{ "$type": "Image" }] }] }] }] })");
  Scene::Load(Assets::Load<SceneObject>("Hud"));
  Step();
  const auto column = Scene::Find("Column");
  const auto shop = Scene::Find("Column/Shop");
  const auto rise = [] { return InterfaceEdge::ClearanceShift({40, 100, 80, 60}, {10, 10}).Y; };
  EXPECT_EQ(rise(), 42);  // Clear of the badge, whose top stands at 132.

  const std::vector<std::pair<std::string, std::function<void()>>> changes{
      {"the badge is no longer drawn", [&] { shop->Find("Badge")->GetComponent<Image>()->SetEnabled(false); }},
      {"the badge is drawn again", [&] { shop->Find("Badge")->GetComponent<Image>()->SetEnabled(true); }},
      {"the button moves up", [&] { shop->GetRect()->SetAnchoredPosition({16, 42}); }},
      {"the column moves down", [&] { column->GetRect()->SetAnchoredPosition({0, -30}); }},
      {"the column fades out", [&] { column->GetComponent<CanvasGroup>()->SetAlpha(0); }},
      {"the column fades in", [&] { column->GetComponent<CanvasGroup>()->SetAlpha(1); }},
      {"the button grows, and takes its badge up", [&] { shop->GetRect()->SetSizeDelta({100, 130}); }},
      {"a flag is put up",
       [&] {
         const auto flag = SceneObject::CreateRect("Flag", shop);
         flag->GetRect()->SetAnchoredPosition({0, 110});
         flag->AddComponent<Image>();
       }},
      {"the flag is taken down", [&] { shop->Find("Flag")->DestroyImmediate(); }},
      {"the button is switched off", [&] { shop->SetActive(false); }},
      {"the button is switched on", [&] { shop->SetActive(true); }},
  };
  const std::vector<float> rises{22, 42, 72, 42, 0, 42, 72, 147, 72, 0, 72};
  for (size_t step = 0; step < changes.size(); ++step) {
    changes[step].second();
    EXPECT_EQ(rise(), rises[step]) << "after " << changes[step].first;
    // Where the edge is shown, it is seen to cover what a walk of its objects finds now.
    const Rect covered = shop->GetComponent<InterfaceEdge>()->OnScreen();
    if (rises[step] != 0) EXPECT_EQ(rise(), covered.Max().Y + 10 - 100) << "after " << changes[step].first;
  }
}

// What holds its place for the player is placed anew when a button of the screen comes or goes, as the quests and the
// running events do once the town has opened; a notice that passes, or a button's jump, leaves it where it is.
TEST_F(UiScreenTest, LastingChangesCountButtonsThatComeOrGoButNotNotices) {
  Screen::SetSize({960, 540});
  AddAsset("Hud.json", R"({ "size": [1, 1], "components": [{ "$type": "Canvas" }], "children": [
      { "name": "Level", "anchor": "top-left", "position": [16, -10], "size": [300, 70],
        "components": [{ "$type": "InterfaceEdge", "_side": "Top" }] },
      { "name": "Quests", "anchor": "top-left", "position": [16, -90], "size": [90, 90], "active": false,
        "components": [{ "$type": "InterfaceEdge", "_side": "Left" }] },
      { "name": "Notice", "anchor": "top-left", "position": [16, -96], "size": [300, 64], "active": false,
        "components": [{ "$type": "InterfaceEdge", "_side": "Top", "_passing": true }] }] })");
  Scene::Load(Assets::Load<SceneObject>("Hud"));
  Step();
  auto changed = [last = InterfaceEdge::LastingChanges()]() mutable {
    return InterfaceEdge::LastingChanges() != std::exchange(last, InterfaceEdge::LastingChanges());
  };
  const auto quests = Scene::Find("Quests");
  const auto notice = Scene::Find("Notice");
  const std::vector<std::tuple<std::string, std::function<void()>, bool>> steps{
      {"the quests button comes", [&] { quests->SetActive(true); }, true},
      {"it jumps", [&] { quests->GetRect()->SetAnchoredPosition({16, -70}); }, false},
      {"and lands", [&] { quests->GetRect()->SetAnchoredPosition({16, -90}); }, false},
      {"a notice slides out", [&] { notice->SetActive(true); }, false},
      {"and moves", [&] { notice->GetRect()->SetAnchoredPosition({16, -120}); }, false},
      // The quests button jumps as its notice slides: the measure is taken again for the notice, and the button stands
      // elsewhere in it for a moment.
      {"the button jumps as the notice moves",
       [&] {
         quests->GetRect()->SetAnchoredPosition({16, -70});
         notice->GetRect()->SetAnchoredPosition({16, -100});
       },
       false},
      {"and lands as it moves on",
       [&] {
         quests->GetRect()->SetAnchoredPosition({16, -90});
         notice->GetRect()->SetAnchoredPosition({16, -80});
       },
       false},
      {"and goes", [&] { notice->SetActive(false); }, false},
      {"the quests button goes", [&] { quests->SetActive(false); }, true},
  };
  for (const auto& [what, step, counts] : steps) {
    step();
    EXPECT_EQ(changed(), counts) << "after " << what;
  }
}

}  // namespace Tidewell
