#include "engine/assets/assets.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/pivots/pivot.h"
#include "game/narrative/pointers/base_pointer_module.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_container.h"
#include "tests/game/ui/framework/probe_element.h"

namespace Tidewell {

// An arrow at a button in the top corner of the screen, which cannot stand above it, stands beside it and takes room
// there that the bubbles keep clear of: coming, it changes what they keep clear of once, and once more going. While
// it stands, every element placed again, as after a pan, leaves it at its stand, so that the bubbles placed after it
// do not see it back at the button's pivot and are not all placed again in every frame that follows.
TEST_F(UiFrameworkTest, AnArrowBesideAButtonTakesRoomThatChangesOnlyAsItComesAndGoes) {
  SetContent(
      "test/B.json",
      R"({ "size": [100, 100], "components": [{ "$type": "ProbeElement", "_rootType": "Bubble", "_defaultLayer": "Bubble", "_keepsClearOfInterface": true }] })");
  SetContent("test/Corner.json",
             R"({ "name": "Corner", "anchor": "top-right", "position": [-70, -60], "size": [100, 100],
      "components": [{ "$type": "InterfaceEdge", "_side": "Right" }],
      "children": [{ "name": "PointerPivot", "anchor": "top", "position": [0, 4], "size": [2, 2],
                     "components": [{ "$type": "ElementPivot" }] }] })");
  StartGame();
  Screen::SetSize({1280, 720});
  Scene::Find("TownScreen")->SetActive(false);
  for (const auto& shown : Scene::Find("BubbleLayer")->Children()) shown->SetActive(false);
  const auto screen = Session::Service::Get<IUiService>()->GetLayer(UiElementLayer::Screen)->Owner();
  const auto corner = Assets::Load<SceneObject>("Corner")->Instantiate(screen);
  RunFor(1s);

  auto changes = [last = InterfaceEdge::LastingChanges()]() mutable {
    return InterfaceEdge::LastingChanges() - std::exchange(last, InterfaceEdge::LastingChanges());
  };
  const auto pivot = corner->Find("PointerPivot")->GetComponent<ElementPivot>();
  Await(BasePointerModule::ShowUiPointer(pivot, "corner", UiElementLayer::Screen));
  RunFor(1s);
  EXPECT_EQ(changes(), 1u) << "as the arrow comes";
  const auto arrow = Scene::Find("UiPointerModel");
  ASSERT_TRUE(arrow);
  const Vector3 stand = arrow->Position();
  EXPECT_GT(Distance(stand.XY(), pivot->WorldPosition().XY()), 0.01f) << "it stands beside the button";

  const auto item = SceneObject::Create("Item");
  item->SetPosition(CameraUtility::GetWorldPositionInWorld({640, 360}));
  const auto model = New<ProbeModel>();
  model->GetPivot = [itemPivot = item->AddComponent<ElementPivot>()] { return itemPivot; };
  Show("B", model);
  changes();
  Elements()->UpdateElements();
  for (int frame = 0; frame < 10; ++frame) {
    Step();
    EXPECT_EQ(changes(), 0u) << "frame " << frame;
    EXPECT_EQ(arrow->Position(), stand) << "frame " << frame;
  }

  Await(HideElementByAliasCommand("corner").Execute());
  RunFor(1s);
  EXPECT_EQ(changes(), 1u) << "as the arrow goes";
}

// The arrow's stand is judged by the arrow as drawn, bob included: a button that lies a little further above the part
// than the arrow is long at the bottom of its bob, but within its reach at the top of it, sends it to another side.
TEST_F(UiFrameworkTest, AnArrowStandsClearOfAButtonWithinItsBob) {
  SetContent("test/Pair.json",
             R"({ "name": "Pair", "size": [400, 400],
      "children": [{ "name": "Part", "position": [0, -100], "size": [100, 100], "components": [{ "$type": "Button" }],
                     "children": [{ "name": "PointerPivot", "anchor": "top", "position": [0, 4], "size": [2, 2],
                                    "components": [{ "$type": "ElementPivot" }] }] },
                   { "name": "Above", "position": [0, 67], "size": [100, 40], "components": [{ "$type": "Button" }] }] })");
  StartGame();
  Screen::SetSize({1280, 720});
  Scene::Find("TownScreen")->SetActive(false);
  const auto screen = Session::Service::Get<IUiService>()->GetLayer(UiElementLayer::Screen)->Owner();
  const auto pair = Assets::Load<SceneObject>("Pair")->Instantiate(screen);
  RunFor(1s);

  Await(BasePointerModule::ShowUiPointer(pair->Find("Part/PointerPivot")->GetComponent<ElementPivot>(), "part",
                                         UiElementLayer::Screen));
  RunFor(1s);
  const auto arrow = Scene::Find("UiPointerModel");
  ASSERT_TRUE(arrow);
  EXPECT_NE(arrow->LocalEulerAngles().Z, 0) << "it does not stand above the part, under the button above it";
}

}  // namespace Tidewell
