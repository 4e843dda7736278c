#include "engine/assets/assets.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "engine/world/sprite_renderer.h"
#include "game/location/input/pointer/raycast_utility.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

// Two buildings made as the map's items are: a square outline that takes taps, two units wide, on the root, and a
// round picture that fills it but for its corners on a child. The near one stands lower and is drawn over the far one,
// whose roof shows above it and whose boat, one unit across, lies beyond its outline at the near one's side. The near
// one is the older, so the order in which the outlines are found says nothing.
class RaycastTest : public EngineTest {
protected:
  RaycastTest() {
    AddAsset("Disc.svg", R"(<svg width="100" height="100"><circle cx="50" cy="50" r="50" fill="#fff"/></svg>)");
    Building("Near", {0, 0}, 1);
    const auto far = Building("Far", {0, 1.2f}, 0);
    // Moored beside the far one, beyond every outline, and behind the near one.
    const auto boat = SceneObject::Create("Boat", far)->AddComponent<SpriteRenderer>();
    boat->SetSprite(Assets::Load<Sprite>("Disc"));
    boat->Owner()->SetLocalPosition({1.2f, -1.7f, 0});
  }

  static Ref<SceneObject> Building(const std::string& name, Vector2 position, int order) {
    const auto root = SceneObject::Create(name);
    root->SetPosition({position.X, position.Y, 0});
    root->AddComponent<BoxCollider2D>()->SetSize({2, 2});
    const auto art = SceneObject::Create("Art", root)->AddComponent<SpriteRenderer>();
    art->SetSprite(Assets::Load<Sprite>("Disc"));
    art->Owner()->SetLocalScale({2, 2, 1});
    art->SetSortingOrder(order);
    return root;
  }

  // Front first.
  static std::string NamesAt(Vector2 point) {
    std::string names;
    for (const auto& hit : RaycastUtility::GetIntersections({point.X, point.Y, 0}))
      names += (names.empty() ? "" : " ") + hit.GameObject->Name();
    return names;
  }
};

TEST_F(RaycastTest, ATapFindsThePictureUnderItBeforeTheOutlinesAroundIt) {
  struct Case {
    Vector2 Point;
    const char* Names;
  };
  for (const auto& [point, names] : {
           Case{{0, 2}, "Far"},               // the far roof, above the near outline
           Case{{0, 0.5f}, "Near Far"},       // where both pictures meet, the one drawn over
           Case{{0.8f, 0.9f}, "Far Near"},    // the far one, seen through a transparent corner of the near one
           Case{{-0.95f, -0.95f}, "Near"},    // a corner over bare ground is still the outline's
           Case{{0.95f, 0.45f}, "Near Far"},  // and between both pictures, the one in front
           Case{{1.5f, -0.5f}, "Far"},        // the boat, which no outline holds
           Case{{0.95f, -0.6f}, "Far Near"},  // the boat, through the near one's corner
           Case{{0.8f, -0.3f}, "Near Far"},   // the near picture, over the boat
           Case{{3, 0}, ""},
       })
    EXPECT_EQ(NamesAt(point), names) << point.X << "," << point.Y;
}

TEST_F(RaycastTest, WhatIsNotDrawnTakesNoTapFromWhatIs) {
  const auto nearArt = Scene::Find("Near/Art")->GetComponent<SpriteRenderer>();
  nearArt->SetEnabled(false);
  EXPECT_EQ(NamesAt({0, 0.5f}), "Far Near");
  nearArt->SetEnabled(true);
  nearArt->SetSortingOrder(-1);
  EXPECT_EQ(NamesAt({0, 0.5f}), "Far Near");

  // A shadow that falls beyond the outline takes no tap.
  AddAsset("SortingLayers.json",
           R"({ "$type": "SortingLayerList", "_names": ["MiddlegroundLocationItemBehind", "Default"] })");
  const auto shadow = SceneObject::Create("Shadow", Scene::Find("Near"))->AddComponent<SpriteRenderer>();
  shadow->SetSprite(Assets::Load<Sprite>("Disc"));
  shadow->SetSortingLayer(SortingLayer::Named("MiddlegroundLocationItemBehind"));
  shadow->Owner()->SetLocalPosition({-1.6f, 0, 0});
  EXPECT_EQ(NamesAt({-1.6f, 0}), "");
  shadow->SetSortingLayer({});
  EXPECT_EQ(NamesAt({-1.6f, 0}), "Near");

  // A shape that draws nothing comes after all that do.
  SceneObject::Create("Zone")->AddComponent<BoxCollider2D>()->SetSize({10, 10});
  EXPECT_EQ(NamesAt({0, 0.5f}), "Far Near Zone");
  EXPECT_EQ(NamesAt({3, 0}), "Zone");
}

// A kiosk set on the far building is tapped as itself where it shows; a taller outline on a part of the near one that
// draws nothing, as a crop's over its field, is tapped with the near one's art.
TEST_F(RaycastTest, APartWithAnOutlineOfItsOwnHasItsOwnArt) {
  const auto kiosk = Building("Kiosk", {}, 2);
  kiosk->SetParent(Scene::Find("Far"));
  kiosk->SetLocalPosition({-0.5f, 0, 0});
  kiosk->SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(NamesAt({-0.5f, 1.2f}), "Kiosk Far");
  EXPECT_EQ(NamesAt({-0.5f, 0.8f}), "Kiosk Near Far");

  const auto tall = SceneObject::Create("Tall", Scene::Find("Near"));
  tall->AddComponent<BoxCollider2D>()->SetSize({0.4f, 4});
  EXPECT_EQ(NamesAt({0, 0.5f}), "Tall Near Far");
  EXPECT_EQ(NamesAt({0, 1.9f}), "Far Tall");
}

}  // namespace
}  // namespace Tidewell
