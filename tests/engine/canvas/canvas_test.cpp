#include "base/text/text.h"
#include "engine/assets/assets.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/dropdown.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "tests/support/engine_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class CanvasTest : public EngineTest {
protected:
  void Show(const std::string& children) {
    AddAsset("Screen.json", R"({ "size": [1, 1], "components": [{ "$type": "Canvas" }, { "$type": "CanvasScaler" }],
                                 "children": [)" +
                                children + "] }");
    Scene::Load(Assets::Load<SceneObject>("Screen"));
    Step();
  }

  template <class T>
  static Ref<T> Get(std::string_view name) {
    return Scene::Find(name)->GetComponent<T>();
  }

  static Rect AreaOf(std::string_view name) { return Scene::Find(name)->GetRect()->WorldRect(); }
};

TEST_F(CanvasTest, GroupsShareTheirRoomAndFollowChanges) {
  Show(R"({ "name": "Row", "anchor": "bottom-left", "size": [400, 100], "components": [
      { "$type": "HorizontalLayoutGroup", "_padding": 10, "_spacing": 20, "_childControlWidth": true, "_childAlignment": "MiddleLeft" }],
    "children": [{ "name": "Fixed", "size": [1, 40], "components": [{ "$type": "LayoutElement", "_preferred": [60, -1] }] },
                 { "name": "Rest", "size": [1, 80], "components": [{ "$type": "LayoutElement", "_flexible": [1, -1] }] }] },
    { "name": "Grid", "size": [110, 1], "components": [{ "$type": "GridLayoutGroup", "_cellSize": [50, 30], "_spacing": [5, 5] },
      { "$type": "ContentSizeFitter", "_verticalFit": "PreferredSize" }], "children": [{}, {}, {}] })");
  EXPECT_EQ(AreaOf("Fixed"), (Rect{10, 30, 60, 40}));
  EXPECT_EQ(AreaOf("Rest"), (Rect{90, 10, 300, 80}));
  EXPECT_EQ(AreaOf("Grid").Height, 65);

  Scene::Find("Fixed")->SetActive(false);
  Screen::SetSize({2560, 1440});
  Step();
  EXPECT_EQ(AreaOf("Rest"), (Rect{20, 20, 760, 160}));
}

TEST_F(CanvasTest, AWrappedTextGrowsItsPanel) {
  Show(R"({ "name": "Panel", "size": [200, 1], "components": [
      { "$type": "VerticalLayoutGroup", "_childControlWidth": true, "_childControlHeight": true },
      { "$type": "ContentSizeFitter", "_verticalFit": "PreferredSize" }],
    "children": [{ "name": "Label", "components": [{ "$type": "TextLabel", "_text": "Wheat" }] }] })");
  const float oneLine = AreaOf("Panel").Height;
  Get<TextLabel>("Label")->SetText("Wheat grows quickly on the island's fields");
  Step();
  EXPECT_GT(AreaOf("Panel").Height, 2.5f * oneLine);
}

TEST_F(CanvasTest, TheTopmostGraphicTakesTheTap) {
  Show(R"({ "name": "Raised", "components": [{ "$type": "Canvas", "_overrideSorting": true, "_sortingOrder": 1 },
            { "$type": "CanvasGroup" }, { "$type": "Image" }, { "$type": "Button" }] },
          { "name": "Later", "components": [{ "$type": "Image" }, { "$type": "Button" }] })");
  std::string clicks;
  Get<Button>("Raised")->OnClick.Subscribe([&] { clicks += "raised "; }).Detach();
  Get<Button>("Later")->OnClick.Subscribe([&] { clicks += "later "; }).Detach();

  Player::Tap("640,360");
  Player::Drag({"640,360", "10,10"});
  EXPECT_THROW(Player::Tap("Later"), Error);
  Get<CanvasGroup>("Raised")->SetInteractable(false);
  Player::Tap("640,360");
  Get<CanvasGroup>("Raised")->SetBlocksRaycasts(false);
  Player::Tap("640,360");
  EXPECT_EQ(clicks, "raised later ");
}

TEST_F(CanvasTest, AListOverscrollsSpringsBackAndHandsItsDragOver) {
  Show(
      R"({ "name": "List", "size": [200, 200], "components": [{ "$type": "Image" }, { "$type": "ScrollRect", "_content": "@Content" }],
            "children": [{ "name": "Content", "anchor": "fill-top", "size": [0, 2000] }] },
          { "name": "Slider", "anchor": "fill-bottom", "components": [{ "$type": "Slider" }] })");
  const auto list = Get<ScrollRect>("List");
  Player::Drag({"640,300", "640,600"}, 300ms, Player::Release::No);
  EXPECT_LT(list->Content()->AnchoredPosition().Y, -50);
  EXPECT_GT(list->Content()->AnchoredPosition().Y, -200);
  EventSystem::HandOverDrag(0, Scene::Find("Slider"));
  Player::Drag({"960,600"});
  RunFor(2s);
  EXPECT_NEAR(Get<Slider>("Slider")->Value(), 0.75f, 1e-3);
  EXPECT_NEAR(list->NormalizedPosition().Y, 1, 1e-4);

  Player::Drag({"640,440", "640,280"});
  const float atRelease = list->Content()->AnchoredPosition().Y;
  RunFor(1s);
  EXPECT_GT(list->Content()->AnchoredPosition().Y, atRelease + 100);
}

TEST_F(CanvasTest, AChangeInsideTheChangeEventDoesNotLoop) {
  Show(
      R"({ "name": "Field", "components": [{ "$type": "Image" }, { "$type": "TextLabel" }, { "$type": "InputField", "_label": "@" }] })");
  const auto field = Get<InputField>("Field");
  int changes = 0;
  const Subscription shout =
      field->OnValueChanged.Subscribe([&](const std::string& text) { ++changes, field->SetText(ToUpper(text)); });
  Player::Tap("Field");
  Player::Type("жук\n");
  Input::FeedEditKey(EditKey::Backspace);
  Player::Tap("5,5");
  Player::Type("lost");
  EXPECT_EQ(field->Text(), "ЖУ");
  EXPECT_EQ(changes, 2);
}

TEST_F(CanvasTest, TogglesAndDropdownsPickOne) {
  Show(
      R"({ "name": "Tabs", "components": [{ "$type": "ToggleGroup" }, { "$type": "HorizontalLayoutGroup" }], "children": [
      { "name": "A", "components": [{ "$type": "Image" }, { "$type": "Toggle", "_group": "@Tabs", "_isOn": true }] },
      { "name": "B", "components": [{ "$type": "Image" }, { "$type": "Toggle", "_group": "@Tabs" }] }] },
    { "name": "Choice", "anchor": "top", "components": [{ "$type": "Image" }, { "$type": "TextLabel" },
        { "$type": "Dropdown", "_options": ["Oats", "Rye"], "_caption": "@", "_list": "@Options", "_item": "@Option" }],
      "children": [{ "name": "Options", "position": [-300, 0], "components": [{ "$type": "VerticalLayoutGroup" }], "children": [
        { "name": "Option", "active": false, "components": [{ "$type": "Image" }, { "$type": "TextLabel" }, { "$type": "Button" }] }] }] })");
  for (const char* target : {"B", "B", "Choice", "\"Rye\""}) Player::Tap(target);
  EXPECT_TRUE(Get<Toggle>("B")->IsOn() && !Get<Toggle>("A")->IsOn());
  EXPECT_EQ(Get<Dropdown>("Choice")->Value(), 1);
  Player::ExpectNo("\"Oats\"");
}

}  // namespace
}  // namespace Tidewell
