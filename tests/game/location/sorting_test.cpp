/*
 * Checks how objects are ordered by depth and culled against the camera, first on the bare
 * comparison and the dependency walk, then on objects built from assets in a scene. The fixture
 * has the controller update in the frame stage, so a test places or moves objects, lets the loop
 * run, and reads the outcome from sorting orders and from which colliders and animations are
 * enabled. A lower y means nearer, and so a higher sorting order.
 */
#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/world/collider.h"
#include "engine/world/sprite_renderer.h"
#include "game/location/sorting/renderable_components_controller.h"
#include "game/location/sorting/sortable_component.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

SortingElementData PointAt(Vector2 point) { return {.Type = SortType::Point, .SortingPoint1 = point}; }
// Type is left at its default, so the pairs below depend on that default being compared as a line.
SortingElementData LineOf(Vector2 from, Vector2 to) { return {.SortingPoint1 = from, .SortingPoint2 = to}; }

TEST(SortUtility, TheLowerOneIsInFront) {
  const SortingElementData triangle{{}, SortType::Triangle, {-2, 5}, {2, 5}, {0, 3}};
  // The front element comes first in each pair. At x 3 the line from (0, 0) to (4, 2) stands at
  // 1.5, so the point (3, 1) is in front of it; at x 1 it stands at 0.5, so it is in front of (1,
  // 1). The point at 0.5 beats the upright line even though that line's lower end is at 0.
  const std::pair<SortingElementData, SortingElementData> frontAndBack[] = {
      {PointAt({0, 0}), PointAt({0, 1})},           {PointAt({3, 1}), LineOf({0, 0}, {4, 2})},
      {LineOf({0, 0}, {4, 2}), PointAt({1, 1})},    {LineOf({3, 1}, {4, 1}), LineOf({0, 0}, {4, 2})},
      {PointAt({0, 0.5f}), LineOf({0, 0}, {0, 2})}, {triangle, PointAt({0, 4})},
  };
  for (const auto& [front, back] : frontAndBack) {
    EXPECT_EQ(SortUtility::Compare(front, back), 1);
    EXPECT_EQ(SortUtility::Compare(back, front), -1);
  }
}

TEST(DrawOrder, SurvivesALongChainAndACircle) {
  std::vector<SortNode> nodes(200'000);
  // Each node depends on the next, and the last one on node 0. A walk that called itself for each
  // dependency would go 200,000 calls deep here.
  for (size_t index = 0; index < nodes.size(); ++index) nodes[index].Dependencies = {(index + 1) % nodes.size()};
  const std::vector<size_t> order = DrawOrderOf(nodes);
  EXPECT_EQ(order.size(), nodes.size());
  // Dependencies come out before what depends on them, so node 0 is last; the link from node
  // 199,999 back to node 0 is the one that gives way.
  EXPECT_EQ(order.back(), 0u);
}

class DepthSortingTest : public EngineTest {
protected:
  DepthSortingTest() {
    AddAsset("SortingLayers.json", ReadFile("content/core/SortingLayers.json").value());
    SceneObject::Create("Camera")->AddComponent<Camera>();
    // The word serves both as the asset's name and as the JSON value of _isDynamic, which lets
    // Place pick the asset by its flag.
    for (const std::string kind : {"false", "true"})
      AddAsset(
          kind + ".json",
          R"({ "components": [{ "$type": "SpriteRenderer", "_sprite": "emoji:🌳" }, { "$type": "BoxCollider2D" }, { "$type": "SkeletonAnimation" },
          { "$type": "SortableComponent", "_sortType": "Point", "_isDynamic": )" +
              kind + "}] }");
    Loop::On(Stage::Frame).Subscribe([] { RenderableComponentsController::Default()->Update(); }).Detach();
  }

  static Ref<SceneObject> Place(float y, bool isDynamic = false) {
    const auto object = Assets::Load<SceneObject>(isDynamic ? "true" : "false")->Instantiate();
    object->SetPosition({0, y, 0});
    return object;
  }

  static int OrderOf(const Ref<SceneObject>& object) { return object->GetComponent<SpriteRenderer>()->SortingOrder(); }
};

TEST_F(DepthSortingTest, NearerObjectsDrawOverFartherOnesAsTheyComeAndMove) {
  const auto near = Place(0);
  const auto far = Place(1);
  const auto walker = Place(0.5f, true);
  Step(5);
  EXPECT_TRUE(OrderOf(far) < OrderOf(walker) && OrderOf(walker) < OrderOf(near));

  // At -0.5 the walker is now below near at 0 but above nearest at -1, and far disappears between
  // two passes.
  walker->SetPosition({0, -0.5f, 0});
  far->DestroyImmediate();
  const auto nearest = Place(-1);
  Step(5);
  EXPECT_TRUE(OrderOf(near) < OrderOf(walker) && OrderOf(walker) < OrderOf(nearest));
}

TEST_F(DepthSortingTest, WhatIsOutOfViewIsSwitchedOffEvenAfterAFailedPass) {
  const auto distant = Place(40);
  const auto broken = Place(0)->GetComponent<SortableComponent>();
  // The exception comes out of the controller's own pass, and distant must be switched off all the
  // same.
  broken->VisibilityAdapter = []() -> bool { throw Error("cracked"); };
  Step(2);
  EXPECT_GT(TakeErrors("cracked"), 0);
  broken->VisibilityAdapter = nullptr;
  EXPECT_FALSE(distant->GetComponent<BoxCollider2D>()->IsActiveAndEnabled());
  EXPECT_FALSE(distant->GetComponent<SkeletonAnimation>()->IsActiveAndEnabled());

  Scene::Find("Camera")->SetPosition({0, 40, 0});
  RunFor(200ms);
  EXPECT_TRUE(distant->GetComponent<BoxCollider2D>()->IsActiveAndEnabled());
  EXPECT_TRUE(distant->GetComponent<SkeletonAnimation>()->IsActiveAndEnabled());
  // With the camera at y 40 the object left at 0 is out of view, so distant alone is counted.
  EXPECT_EQ(RenderableComponentsController::Default()->VisibleComponentsCount(), 1u);
}

// An item that is put down elsewhere is taken in again, and is then culled where it now stands, in either direction.
TEST_F(DepthSortingTest, AMovedObjectIsCulledWhereItNowStands) {
  const auto leaving = Place(0);
  const auto coming = Place(40);
  const auto walker = Place(40, true);
  RunFor(200ms);
  const auto isOn = [](const Ref<SceneObject>& object) {
    return object->GetComponent<BoxCollider2D>()->IsActiveAndEnabled();
  };
  ASSERT_TRUE(isOn(leaving) && !isOn(coming) && !isOn(walker));

  const auto& sorter = RenderableComponentsController::Default();
  // These two come from the static asset, so each is registered again after its move; the dynamic
  // walker is only moved.
  for (const auto& [object, y] : {std::pair{leaving, 40.f}, std::pair{coming, 0.f}}) {
    object->SetPosition({0, y, 0});
    const auto sortable = object->GetComponent<SortableComponent>();
    sorter->Unregister(sortable);
    sorter->Register(sortable);
  }
  walker->SetPosition({0, 0.5f, 0});
  RunFor(200ms);
  EXPECT_FALSE(isOn(leaving));
  EXPECT_TRUE(isOn(coming));
  EXPECT_TRUE(isOn(walker));

  Scene::Find("Camera")->SetPosition({0, 40, 0});
  RunFor(200ms);
  EXPECT_TRUE(isOn(leaving));
  EXPECT_FALSE(isOn(coming) || isOn(walker));
}

// The view is widened for culling as the camera widens its world rectangle by a tenth: half as much again on the
// height, and the width widened twice over, so that what the player is about to scroll to sideways is already shown.
TEST_F(DepthSortingTest, CullingLooksATwentiethPastTheTopAndATenthAndABitPastTheSides) {
  const auto above = Place(40, true);
  const auto beside = Place(40, true);
  RunFor(200ms);
  const auto camera = Scene::Find("Camera")->GetComponent<Camera>();
  // This is half the view's height. If it were 5, the lower edge of the upper object would land at
  // 5.375, past the culling limit of 5.25.
  const float height = camera->OrthographicSize();
  const float width = camera->Aspect() * height;
  const Rect size = above->GetComponent<SortableComponent>()->WorldSizeRect();
  // The rectangle need not be centred on the object's position, so the offset is subtracted to
  // place its edge exactly.
  const Vector2 offset = size.Center() - above->Position().XY();
  // Just past a twentieth above the top, and just inside 1.1025 of the half width to the right.
  above->SetPosition({0, height * 1.075f + size.Height / 2 - offset.Y, 0});
  // The left edge lands at 1.101 of the half width: past a plain tenth, yet within 1.05 times
  // 1.05, which is 1.1025.
  beside->SetPosition({width * 1.101f + size.Width / 2 - offset.X, 0, 0});
  RunFor(200ms);
  EXPECT_FALSE(above->GetComponent<BoxCollider2D>()->IsActiveAndEnabled());
  EXPECT_TRUE(beside->GetComponent<BoxCollider2D>()->IsActiveAndEnabled());
}

// Each renderer keeps its authored place within the object's range; the shadow beneath and what lies under it keep
// theirs, and a renderer that has gone is passed over, as the range is handed out and as it is given back.
TEST_F(DepthSortingTest, AnObjectsRenderersTakeOrdersByTheirAuthoredOnesAndAGoneOneIsPassedOver) {
  const auto part = [](int order, const std::string& more = "") {
    return R"({ "components": [{ "$type": "SpriteRenderer", "_sprite": "emoji:🌳", "_sortingOrder": )" +
           std::to_string(order) + "}]" + more + " }";
  };
  AddAsset("Parts.json", R"({ "components": [{ "$type": "SortableComponent" }], "children": [)" + part(0) + ", " +
                             part(2) + ", " + part(1) + R"(, { "components": [{ "$type": "SpriteRenderer",
      "_sprite": "emoji:🌳", "_sortingLayer": "MiddlegroundLocationItemBehind", "_sortingOrder": 7 }], "children": [)" +
                             part(5) + "] }] }");
  const auto object = Assets::Load<SceneObject>("Parts")->Instantiate();
  const auto sortable = object->GetComponent<SortableComponent>();
  const auto orders = [&] {
    std::vector<int> found;
    for (const auto& renderer : object->GetComponentsInChildren<SpriteRenderer>())
      found.push_back(renderer->SortingOrder());
    return found;
  };
  // Three renderers share the range, so 10 to 12 are used and the next free order, 13, is
  // returned. Authored orders 0, 2 and 1 become 10, 12 and 11.
  EXPECT_EQ(sortable->SetSortingOrder(10), 13);
  EXPECT_EQ(orders(), (std::vector{10, 12, 11, 7, 5}));

  object->Children()[1]->DestroyImmediate();
  // Only two renderers are left to number, so the range closes up to 20 and 21 without a gap.
  EXPECT_EQ(sortable->SetSortingOrder(20), 22);
  EXPECT_EQ(orders(), (std::vector{20, 21, 7, 5}));
  EXPECT_FALSE(sortable->IsVisible());
  // Disabling gives the remaining renderers their authored orders back.
  sortable->SetEnabled(false);
  EXPECT_EQ(orders(), (std::vector{0, 1, 7, 5}));
}

}  // namespace
}  // namespace Tidewell
