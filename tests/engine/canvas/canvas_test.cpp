#include "engine/canvas/canvas.h"

#include <functional>
#include <utility>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/assets/assets.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/dropdown.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/controls/toggle.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/canvas/layout/aspect_ratio_fitter.h"
#include "engine/canvas/layout/layout_element.h"
#include "engine/canvas/layout/text_size_group.h"
#include "engine/canvas/pointer/event_system.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/render/frame.h"
#include "engine/render/material.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/text/text_layout.h"
#include "tests/support/engine_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {

// Counts the passes over its object.
class LayoutPassCounter final : public LayoutController {
public:
  void SetLayout(Axis) override { ++Passes; }
  int Passes = 0;

  STORED(LayoutPassCounter, LayoutController);
};
REGISTER_STORED(LayoutPassCounter);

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

// A strip along an edge keeps that edge's margin as well as its sides', as a button's top line kept off its rim; a
// piece held at a corner stands where its position says, whatever margin a filling base gave it.
TEST_F(CanvasTest, AStripKeepsTheMarginOfItsEdge) {
  Show(R"({ "name": "Panel", "anchor": "bottom-left", "size": [400, 200], "children": [
      { "name": "Top", "anchor": "fill-top", "margin": [10, 12, 20, 0], "size": [0, 30] },
      { "name": "Bottom", "anchor": "fill-bottom", "margin": [10, 0, 20, 14], "size": [0, 30] },
      { "name": "Side", "anchor": "fill-left", "margin": [8, 6, 0, 4], "size": [40, 0] },
      { "name": "Corner", "anchor": "bottom-left", "margin": 5, "size": [50, 20] }] })");
  EXPECT_EQ(AreaOf("Top"), (Rect{10, 158, 370, 30}));
  EXPECT_EQ(AreaOf("Bottom"), (Rect{10, 14, 370, 30}));
  EXPECT_EQ(AreaOf("Side"), (Rect{8, 4, 40, 190}));
  EXPECT_EQ(AreaOf("Corner"), (Rect{0, 0, 50, 20}));
}

TEST_F(CanvasTest, AFitterKeepsItsRatioInEachMode) {
  Show(R"({ "name": "Frame", "anchor": "bottom-left", "size": [400, 100], "children": [
      { "name": "Fit", "components": [{ "$type": "AspectRatioFitter", "_aspectMode": "FitInParent", "_aspectRatio": 2 }] },
      { "name": "Cover", "components": [{ "$type": "AspectRatioFitter", "_aspectMode": "EnvelopeParent", "_aspectRatio": 2 }] },
      { "name": "Wide", "size": [300, 1], "components": [{ "$type": "AspectRatioFitter", "_aspectMode": "WidthControlsHeight", "_aspectRatio": 3 }] },
      { "name": "Tall", "size": [1, 50], "components": [{ "$type": "AspectRatioFitter", "_aspectMode": "HeightControlsWidth", "_aspectRatio": 2 }] },
      { "name": "Broken", "size": [10, 10], "components": [{ "$type": "AspectRatioFitter", "_aspectMode": "FitInParent", "_aspectRatio": 0 }] }] })");
  EXPECT_EQ(AreaOf("Fit"), (Rect{100, 0, 200, 100}));
  EXPECT_EQ(AreaOf("Cover"), (Rect{0, -50, 400, 200}));
  EXPECT_EQ(AreaOf("Wide").Size(), (Vector2{300, 100}));
  EXPECT_EQ(AreaOf("Tall").Size(), (Vector2{100, 50}));
  EXPECT_EQ(AreaOf("Broken").Size(), (Vector2{410, 110}));  // Stretched by the mode, with no ratio to keep.

  Scene::Find("Frame")->GetRect()->SetSize({100, 100});
  Get<AspectRatioFitter>("Wide")->SetAspectRatio(1.5f);
  Step();
  EXPECT_EQ(AreaOf("Fit"), (Rect{0, 25, 100, 50}));
  EXPECT_EQ(AreaOf("Cover"), (Rect{-50, 0, 200, 100}));
  EXPECT_EQ(AreaOf("Wide").Size(), (Vector2{300, 200}));

  Get<AspectRatioFitter>("Cover")->SetAspectMode(AspectRatioFitter::AspectMode::None);
  Scene::Find("Frame")->GetRect()->SetSize({300, 300});
  Step();
  EXPECT_EQ(AreaOf("Fit").Size(), (Vector2{300, 150}));
  EXPECT_EQ(AreaOf("Cover").Size(), (Vector2{400, 300}));  // Still stretched, as it was left.
}

TEST_F(CanvasTest, AGreyMaterialGreysAsFarAsItsAmountSays) {
  AddAsset("Red.svg", R"(<svg viewBox="0 0 100 100"><rect width="100" height="100" fill="#f00"/></svg>)");
  AddAsset("Grey.json", R"({ "$type": "Material", "_shader": "UI/Grayscale", "_floats": { "_EffectAmount": 0.5 } })");
  Show(
      R"({ "name": "Square", "anchor": "fill", "components": [{ "$type": "Image", "_sprite": "Red", "_material": "Grey" }] })");
  const auto colour = [] { return CaptureScreen().ColorAt(640, 360); };
  EXPECT_NEAR(colour().R, 0.65f, 0.02f);
  EXPECT_NEAR(colour().G, 0.15f, 0.02f);

  const auto image = Get<Image>("Square");
  for (const auto [amount, red] : {std::pair{1.0f, 0.3f}, {0.0f, 1.0f}, {-3.0f, 1.0f}, {7.0f, 0.3f}, {NAN, 1.0f}}) {
    image->GetMaterial()->SetFloat("_EffectAmount", amount);
    EXPECT_NEAR(colour().R, red, 0.02f) << amount;
  }
  image->GetMaterial()->SetShader("UI/Default");
  image->GetMaterial()->SetFloat("_EffectAmount", 1);
  EXPECT_EQ(colour().R, 1);
  image->GetMaterial()->SetShader("UI/Grayscale");
  image->GetMaterial()->Destroy();
  EXPECT_EQ(colour().R, 1);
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

// Rows that fit their texts, stacked in a list that fits its rows: a change lays out what it touches, and the rows
// around it follow within the same frame.
TEST_F(CanvasTest, AListLaysOutOnlyTheRowsThatChangedAndStaysStacked) {
  const auto row = [](const char* name) {
    return Format(R"({{ "name": "{0}", "components": [
        {{ "$type": "VerticalLayoutGroup", "_childControlWidth": true, "_childControlHeight": true }},
        {{ "$type": "ContentSizeFitter", "_verticalFit": "PreferredSize" }}],
      "children": [{{ "name": "{0}Label", "components": [{{ "$type": "TextLabel", "_text": "Wheat" }}] }}] }})",
                  name);
  };
  Show(Format(R"({{ "name": "List", "anchor": "top-left", "size": [200, 1], "components": [
      {{ "$type": "VerticalLayoutGroup", "_childControlWidth": true }},
      {{ "$type": "ContentSizeFitter", "_verticalFit": "PreferredSize" }}], "children": [{}, {}, {}] }})",
              row("A"), row("B"), row("C")));
  std::vector<std::string> rows{"A", "B", "C"};
  for (const std::string& name : rows) Scene::Find(name)->AddComponent<LayoutPassCounter>();
  Step();
  const float oneLine = AreaOf("A").Height;
  ASSERT_GT(oneLine, 0);
  const auto passesOver = [&] {
    std::string passes;
    for (const std::string& name : rows)
      passes += Format("{}:{} ", name, std::exchange(Get<LayoutPassCounter>(name)->Passes, 0));
    return passes;
  };
  const auto expectStacked = [&](const std::string& when) {
    float height = 0;
    for (size_t index = 0; index < rows.size(); ++index) {
      height += AreaOf(rows[index]).Height;
      if (index > 0)
        EXPECT_FLOAT_EQ(AreaOf(rows[index - 1]).Y, AreaOf(rows[index]).Y + AreaOf(rows[index]).Height)
            << rows[index] << " " << when;
    }
    EXPECT_FLOAT_EQ(AreaOf("List").Height, height) << when;
  };
  passesOver();

  Get<TextLabel>("BLabel")->SetText("Wheat grows quickly on the island's fields");
  Step();
  EXPECT_GT(AreaOf("B").Height, 2.5f * oneLine);
  expectStacked("after a row grew");
  EXPECT_EQ(passesOver(), "A:0 B:2 C:0 ");

  const Ref<SceneObject> added = Scene::Find("A")->Instantiate(Scene::Find("List"));
  added->SetName("D");
  added->Find("ALabel")->SetName("DLabel");
  rows.push_back("D");
  Step();
  EXPECT_EQ(AreaOf("D").Height, oneLine);
  expectStacked("after a row was added");
  // The row that grew last time keeps its width, and is not laid out across again.
  EXPECT_EQ(passesOver(), "A:0 B:0 C:0 D:2 ");

  // What changes while hidden is measured anew once shown.
  Scene::Find("C")->SetActive(false);
  Get<TextLabel>("CLabel")->SetText("Wheat grows quickly on the island's fields");
  Step();
  Scene::Find("C")->SetActive(true);
  Step();
  EXPECT_EQ(AreaOf("C").Height, AreaOf("B").Height);
  expectStacked("after a hidden row changed");

  // A narrower list wraps every row again.
  const float wide = AreaOf("B").Height;
  Scene::Find("List")->GetRect()->SetSize({120, AreaOf("List").Height});
  Step();
  EXPECT_GT(AreaOf("B").Height, wide);
  EXPECT_EQ(AreaOf("C").Height, AreaOf("B").Height);
  expectStacked("after the list narrowed");
}

// A long list keeps what it measured and laid out of each row until the row changes: a row that leaves the layout,
// rows that change places, a row put in the place of another, a row of a new height and a narrower list are each
// laid out anew.
TEST_F(CanvasTest, ALongListLaysOutAnewTheRowsThatLeaveMoveOrChange) {
  std::string rows;
  for (int index = 0; index < 20; ++index)
    rows +=
        Format(
            R"({0}{{ "name": "R{1}", "components": [{{ "$type": "LayoutElement", "_min": [-1, {2}], "_preferred": [-1, {2}], "_flexible": [1, -1] }})",
            index > 0 ? ", " : "", index, 10 + index) +
        (index == 3 ? R"(, { "$type": "HorizontalLayoutGroup", "_childControlWidth": true }], "children": [
                { "name": "R3Label", "components": [{ "$type": "TextLabel", "_text": "Wheat" }] }] })"
                    : "] }");
  Show(Format(R"({{ "name": "List", "anchor": "top-left", "size": [200, 1], "components": [
      {{ "$type": "VerticalLayoutGroup", "_childControlWidth": true, "_childControlHeight": true }},
      {{ "$type": "ContentSizeFitter", "_verticalFit": "PreferredSize" }}], "children": [{}] }})",
              rows));
  // A row that keeps its size while what it holds changes is laid out anew all the same.
  const float shortText = AreaOf("R3Label").Width;
  Get<TextLabel>("R3Label")->SetText("Wheat and corn");
  Step();
  EXPECT_GT(AreaOf("R3Label").Width, shortText);
  EXPECT_EQ(AreaOf("R3").Height, 13);
  // The rows from the top, each as "name:height", once each is found stacked under the one before at the list's
  // width.
  const auto laidOut = [] {
    std::string found;
    const Rect list = AreaOf("List");
    float top = list.Max().Y;
    for (const auto& child : Scene::Find("List")->Children()) {
      const auto element = child->GetComponent<LayoutElement>();
      if (!child->IsActiveSelf() || (element && element->IgnoresLayout())) continue;
      const Rect row = AreaOf(child->Name());
      EXPECT_FLOAT_EQ(row.Max().Y, top) << child->Name();
      EXPECT_FLOAT_EQ(row.Width, list.Width) << child->Name();
      top = row.Y;
      found += Format("{}:{} ", child->Name(), row.Height);
    }
    EXPECT_FLOAT_EQ(top, list.Y);
    return found;
  };
  const std::string all = laidOut();
  EXPECT_TRUE(all.starts_with("R0:10 R1:11 R2:12 ")) << all;
  EXPECT_TRUE(all.ends_with("R18:28 R19:29 ")) << all;

  Get<LayoutElement>("R5")->SetIgnoreLayout(true);
  Step();
  EXPECT_TRUE(laidOut().starts_with("R0:10 R1:11 R2:12 R3:13 R4:14 R6:16 "));

  Get<LayoutElement>("R5")->SetIgnoreLayout(false);
  Scene::Find("R19")->SetAsFirstSibling();
  Step();
  EXPECT_TRUE(laidOut().starts_with("R19:29 R0:10 R1:11 "));

  // A new row in the place of one that went, and a row that shrinks.
  Scene::Find("R0")->DestroyImmediate();
  const Ref<SceneObject> added = Scene::Find("R1")->Instantiate(Scene::Find("List"));
  added->SetName("N");
  for (const auto& [element, height] :
       {std::pair{added->GetComponent<LayoutElement>(), 5.0f}, std::pair{Get<LayoutElement>("R19"), 15.0f}}) {
    element->SetMinSize({-1, height});
    element->SetPreferredSize({-1, height});
  }
  added->SetSiblingIndex(1);
  Step();
  EXPECT_TRUE(laidOut().starts_with("R19:15 N:5 R1:11 R2:12 "));

  Scene::Find("List")->GetRect()->SetSize({120, AreaOf("List").Height});
  Step();
  EXPECT_EQ(AreaOf("R18").Width, 120);
  EXPECT_TRUE(laidOut().ends_with("R17:27 R18:28 "));
}

// More rows than a list keeps apart fit their texts at their first layout; after it, a row that comes at the end is
// the only one laid out again, and the list's width does not lay out across again the rows that only grew in height.
TEST_F(CanvasTest, AFreshLongListLaysOutOnlyTheRowThatComes) {
  std::string rows;
  for (int index = 0; index < 80; ++index)
    rows += Format(R"({0}{{ "name": "R{1}", "size": [180, 40], "components": [
        {{ "$type": "VerticalLayoutGroup", "_childControlWidth": true, "_childControlHeight": true }},
        {{ "$type": "ContentSizeFitter", "_verticalFit": "PreferredSize" }}, {{ "$type": "LayoutPassCounter" }}],
      "children": [{{ "name": "R{1}Label", "components": [{{ "$type": "TextLabel", "_text": "Line {1}" }}] }}] }})",
                   index > 0 ? ", " : "", index);
  Show(Format(R"({{ "name": "Items", "anchor": "top-left", "size": [200, 1], "components": [
      {{ "$type": "VerticalLayoutGroup", "_spacing": 8 }},
      {{ "$type": "ContentSizeFitter", "_verticalFit": "PreferredSize" }}], "children": [{}] }})",
              rows));
  const auto items = Scene::Find("Items");
  ASSERT_LT(AreaOf("R0").Height, 40);
  const auto passes = [&] {
    std::string counted;
    for (const auto& row : items->Children())
      if (const int count = std::exchange(row->GetComponent<LayoutPassCounter>()->Passes, 0); count > 0)
        counted += Format("{}:{} ", row->Name(), count);
    return counted;
  };
  passes();
  for (const auto& [name, before] : {std::pair{"New", "R79"}, std::pair{"Newer", "New"}}) {
    Scene::Find("R3")->Instantiate(items)->SetName(name);
    Step();
    EXPECT_EQ(passes(), Format("{}:2 ", name));
    EXPECT_FLOAT_EQ(AreaOf(name).Height, AreaOf("R0").Height);
    EXPECT_FLOAT_EQ(AreaOf(name).Max().Y, AreaOf(before).Y - 8);
    EXPECT_FLOAT_EQ(AreaOf(name).Y, AreaOf("Items").Y);
  }
}

// A scrolled list of rows that fit their texts, as a chat holds them: a row that grows in the middle, a row that goes
// and a row that comes are laid out with the rows after them, while the rows above and the view stay where they are;
// so are rows that change after others came.
TEST_F(CanvasTest, AScrolledLongListMovesOnlyTheRowsAfterAChangeAndHoldsTheView) {
  std::string rows;
  for (int index = 0; index < 30; ++index)
    rows += Format(R"({0}{{ "name": "R{1}", "size": [180, 10], "components": [
        {{ "$type": "VerticalLayoutGroup", "_childControlWidth": true, "_childControlHeight": true }},
        {{ "$type": "ContentSizeFitter", "_verticalFit": "PreferredSize" }}],
      "children": [{{ "name": "R{1}Label", "components": [{{ "$type": "TextLabel", "_text": "Line {1}" }}] }}] }})",
                   index > 0 ? ", " : "", index);
  Show(Format(R"({{ "name": "List", "size": [200, 300], "components": [
      {{ "$type": "ScrollRect", "_content": "@Viewport/Items", "_viewport": "@Viewport" }}],
    "children": [{{ "name": "Viewport", "anchor": "fill", "components": [{{ "$type": "RectMask" }}], "children": [
      {{ "name": "Items", "anchor": "fill-top", "components": [
        {{ "$type": "VerticalLayoutGroup", "_padding": 8, "_spacing": 8, "_childAlignment": "UpperCenter" }},
        {{ "$type": "ContentSizeFitter", "_verticalFit": "PreferredSize" }}], "children": [{}] }}] }}] }})",
              rows));
  const auto items = Scene::Find("List/Viewport/Items");
  // Each row 8 below the one before, the first and the last 8 inside the list, which is as tall as they are.
  const auto expectStacked = [&](const std::string& when) {
    const Rect list = items->GetRect()->WorldRect();
    float top = list.Max().Y - 8;
    for (const auto& child : items->Children()) {
      if (!child->IsActiveSelf()) continue;
      const Rect row = child->GetRect()->WorldRect();
      EXPECT_FLOAT_EQ(row.Max().Y, top) << child->Name() << " " << when;
      EXPECT_FLOAT_EQ(row.Width, 180) << child->Name() << " " << when;
      top = row.Y - 8;
    }
    EXPECT_FLOAT_EQ(top, list.Y) << when;
  };
  expectStacked("at first");
  const auto scroll = Get<ScrollRect>("List");
  scroll->SetNormalizedPosition(Axis::Vertical, 0.5f);
  Step();
  const Vector2 view = scroll->Content()->AnchoredPosition();
  const Rect above = AreaOf("R9");
  const Rect below = AreaOf("R20");
  const float line = AreaOf("R10").Height;

  Get<TextLabel>("R10Label")->SetText("A line that the list is far too narrow to hold on one line of its own");
  Step();
  const float grown = AreaOf("R10").Height - line;
  EXPECT_GT(grown, line);
  expectStacked("after a row in the middle grew");
  EXPECT_EQ(AreaOf("R9"), above);
  EXPECT_FLOAT_EQ(AreaOf("R20").Y, below.Y - grown);
  EXPECT_EQ(scroll->Content()->AnchoredPosition(), view);

  Scene::Find("R12")->DestroyImmediate();
  Step();
  expectStacked("after a row in the middle went");
  EXPECT_EQ(AreaOf("R9"), above);
  EXPECT_FLOAT_EQ(AreaOf("R20").Y, below.Y - grown + line + 8);
  EXPECT_EQ(scroll->Content()->AnchoredPosition(), view);

  Scene::Find("R3")->Instantiate(items)->SetName("New");
  Step();
  expectStacked("after a row came at the end");
  EXPECT_EQ(items->Children().back()->Name(), "New");
  EXPECT_EQ(AreaOf("New").Height, line);
  EXPECT_EQ(AreaOf("R9"), above);

  // After rows that only came at the end, a row above them grows, goes out of sight, or moves, as a chat's do.
  Scene::Find("R3")->Instantiate(items)->SetName("Newer");
  Step();
  Get<TextLabel>("R14Label")->SetText("A line that the list is far too narrow to hold on one line of its own");
  Scene::Find("R3")->Instantiate(items)->SetName("Newest");
  Step();
  expectStacked("after a row above the new ones grew");
  EXPECT_FLOAT_EQ(AreaOf("R14").Height, line + grown);
  Scene::Find("R16")->SetActive(false);
  Step();
  expectStacked("after a row was hidden");
  Scene::Find("R16")->SetActive(true);
  Scene::Find("R18")->SetAsLastSibling();
  Get<TextLabel>("R18Label")->SetText("Line 18, moved to the end");
  Step();
  expectStacked("after a row was shown again and another moved");
  EXPECT_EQ(items->Children().back()->Name(), "R18");
  EXPECT_EQ(AreaOf("R9"), above);
}

// A label of a size group: 150 wide, 24 high at most and 10 at least, on one line.
std::string GroupedLabel(std::string_view name, std::string_view text, bool shown = true) {
  return Format(R"({{ "name": "{}", "size": [150, 40], "active": {}, "components": [
    {{ "$type": "TextLabel", "_text": "{}", "_fontSize": 24, "_minFontSize": 10, "_wraps": false }}] }})",
                name, shown, text);
}

float DrawnSize(std::string_view path) { return Scene::Find(path)->GetComponent<TextLabel>()->GetLayout().FontSize(); }

TEST_F(CanvasTest, LabelsOfASizeGroupTakeTheSizeOfTheOneThatShrinksMost) {
  Show(Format(R"({{ "name": "Row", "size": [600, 40], "components": [{{ "$type": "TextSizeGroup" }},
      {{ "$type": "HorizontalLayoutGroup", "_spacing": 10 }}], "children": [{}, {}, {}] }}, {})",
              GroupedLabel("Short", "Help"), GroupedLabel("Long", "A much longer label"), GroupedLabel("Empty", ""),
              GroupedLabel("Alone", "Help")));
  const float shrunk = DrawnSize("Long");
  ASSERT_LT(shrunk, 24);
  EXPECT_EQ(DrawnSize("Short"), shrunk);
  EXPECT_EQ(DrawnSize("Alone"), 24) << "Outside the group";

  Get<TextLabel>("Long")->SetText("Info");
  Step();
  EXPECT_EQ(DrawnSize("Short"), 24);
  EXPECT_EQ(DrawnSize("Long"), 24);

  Scene::Find("Row")->GetComponent<TextSizeGroup>()->SetEnabled(false);
  Get<TextLabel>("Long")->SetText("A much longer label");
  Step();
  EXPECT_EQ(DrawnSize("Short"), 24) << "A group switched off lets each take its own size";
}

// A group fits again only when something that it reads has changed, and then as it would have in every frame: over
// its object's labels, and over those it names.
TEST_F(CanvasTest, ASizeGroupFitsAgainAtEachChangeToItsLabels) {
  struct Case {
    const char* What;
    std::function<void()> Change;
    float Short;  // What the short label is drawn at after it; 0 for below the first shared size, with the long one.
  };
  const Case cases[] = {
      {"a text that fits", [] { Get<TextLabel>("Long")->SetText("Info"); }, 24},
      {"a longer text", [] { Get<TextLabel>("Short")->SetText("A label that is longer still"); }, 0},
      {"a wider box", [] { Scene::Find("Long")->GetRect()->SetSize({600, 40}); }, 24},
      {"a narrower box", [] { Scene::Find("Long")->GetRect()->SetSize({100, 40}); }, 0},
      {"a smaller font", [] { Get<TextLabel>("Long")->SetFontSize(12); }, 12},
      {"a label switched off", [] { Get<TextLabel>("Long")->SetEnabled(false); }, 24},
      {"a label hidden", [] { Scene::Find("Long")->SetActive(false); }, 24},
  };
  for (const char* group :
       {R"("$type": "TextSizeGroup")", R"("$type": "TextSizeGroup", "_labels": ["@Short", "@Long"])"})
    for (const Case& one : cases) {
      SCOPED_TRACE(Format("{}, {}", group, one.What));
      Show(Format(R"({{ "name": "Row", "size": [600, 40], "components": [{{ {} }}], "children": [{}, {}] }})", group,
                  GroupedLabel("Short", "Help"), GroupedLabel("Long", "A much longer label")));
      Step();
      const float shrunk = DrawnSize("Long");
      ASSERT_LT(shrunk, 24);
      ASSERT_EQ(DrawnSize("Short"), shrunk);

      one.Change();
      Step();
      if (one.Short > 0) {
        EXPECT_EQ(DrawnSize("Short"), one.Short);
      } else {
        EXPECT_LT(DrawnSize("Short"), shrunk);
        EXPECT_EQ(DrawnSize("Long"), DrawnSize("Short"));
      }
    }
}

TEST_F(CanvasTest, ASizeGroupThatNamesItsLabelsLeavesTheOthersAlone) {
  Show(Format(R"({{ "name": "Row", "size": [600, 40],
      "components": [{{ "$type": "TextSizeGroup", "_labels": ["@Short", "@Long", "@Hidden"] }},
      {{ "$type": "HorizontalLayoutGroup", "_spacing": 10 }}], "children": [{}, {}, {}, {}] }})",
              GroupedLabel("Short", "Help"), GroupedLabel("Long", "A much longer label"), GroupedLabel("Other", "Info"),
              GroupedLabel("Hidden", "An even much longer label", false)));
  const float shrunk = DrawnSize("Long");
  ASSERT_LT(shrunk, 24);
  EXPECT_EQ(DrawnSize("Short"), shrunk) << "A hidden label of the group does not count";
  EXPECT_EQ(DrawnSize("Other"), 24) << "Not named";
}

// An entry of a row that a list fills: its title, its time, and its own row of buttons with a group of its own.
std::string GroupedEntry(int index, const char* title, const char* time, const char* button) {
  return Format(R"({{ "name": "Entry{0}", "size": [150, 80], "children": [
    {{ "name": "Title", "size": [150, 40], "components": [
      {{ "$type": "TextLabel", "_text": "{1}", "_fontSize": 24, "_minFontSize": 10, "_wraps": false }}] }},
    {{ "name": "Time", "size": [150, 40], "components": [
      {{ "$type": "TextLabel", "_text": "{2}", "_fontSize": 20, "_minFontSize": 10, "_wraps": false }}] }},
    {{ "name": "Buttons", "size": [150, 40], "components": [{{ "$type": "TextSizeGroup" }}], "children": [
      {{ "name": "Label", "size": [150, 40], "components": [
        {{ "$type": "TextLabel", "_text": "{3}", "_fontSize": 22, "_minFontSize": 10, "_wraps": false }}] }}] }}] }})",
                index, title, time, button);
}

// A row of entries, as a list makes them: the titles share one size, the times another, and an entry's own row of
// buttons keeps its group.
TEST_F(CanvasTest, ASizeGroupByNameGivesEachNameOfItsEntriesOneSize) {
  const auto show = [this] {
    Show(Format(R"({{ "name": "Row", "size": [600, 80],
        "components": [{{ "$type": "TextSizeGroup", "_byName": true }}, {{ "$type": "HorizontalLayoutGroup" }}],
        "children": [{}, {}] }})",
                GroupedEntry(1, "Beach bar", "1 d", "Go"),
                GroupedEntry(2, "The Sunken Reef of old", "2 d", "Go there and look around")));
    Step();
  };
  show();
  const float shrunk = DrawnSize("Entry2/Title");
  ASSERT_LT(shrunk, 24);
  EXPECT_EQ(DrawnSize("Entry1/Title"), shrunk);
  EXPECT_EQ(DrawnSize("Entry1/Time"), 20) << "Another name keeps its own size";
  EXPECT_EQ(DrawnSize("Entry1/Buttons/Label"), 22) << "The entry's own group holds its buttons";

  // After the first fit, what the list and its entries do.
  struct Case {
    const char* What;
    std::function<void()> Change;
    float Title;  // What the first entry's title is drawn at after it; 0 for below `shrunk`, with the new entry's.
  };
  const Case cases[] = {
      {"an entry added",
       [] {
         const Ref<SceneObject> added = Scene::Find("Entry1")->Instantiate(Scene::Find("Row"));
         added->SetName("Entry3");
         Get<TextLabel>("Entry3/Title")->SetText("A title far longer than the others");
       },
       0},
      {"the long entry removed", [] { Scene::Find("Entry2")->DestroyImmediate(); }, 24},
      {"the long title switched off", [] { Get<TextLabel>("Entry2/Title")->SetEnabled(false); }, 24},
      {"the long title given another name", [] { Scene::Find("Entry2/Title")->SetName("Subtitle"); }, 24},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.What);
    show();
    ASSERT_EQ(DrawnSize("Entry1/Title"), shrunk);
    one.Change();
    Step();
    if (one.Title > 0) {
      EXPECT_EQ(DrawnSize("Entry1/Title"), one.Title);
    } else {
      EXPECT_LT(DrawnSize("Entry1/Title"), shrunk);
      EXPECT_EQ(DrawnSize("Entry3/Title"), DrawnSize("Entry1/Title"));
    }
    EXPECT_EQ(DrawnSize("Entry1/Buttons/Label"), 22);
  }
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

// What keeps something worked out from the drawing order, as a hint arrow keeps what lies beside it, learns of a
// popup's canvas that comes, goes or sorts for itself, and of nothing else.
TEST_F(CanvasTest, TheDrawingOrderCountsItsChanges) {
  Show(R"({ "name": "Popup", "components": [{ "$type": "Canvas", "_overrideSorting": true, "_sortingOrder": 1 }] },
          { "name": "Row", "components": [{ "$type": "Canvas" }, { "$type": "Image" }] })");
  uint64_t seen = Canvas::OrderChanges();
  const auto changes = [&] { return std::exchange(seen, Canvas::OrderChanges()) != Canvas::OrderChanges(); };
  Scene::Find("Popup")->SetActive(false);
  EXPECT_TRUE(changes()) << "A canvas that goes";
  Scene::Find("Popup")->SetActive(true);
  EXPECT_TRUE(changes()) << "One that comes";
  Get<Canvas>("Row")->SetOverrideSorting(true);
  EXPECT_TRUE(changes()) << "One that begins to sort for itself";
  Get<Canvas>("Row")->SetOverrideSorting(true);
  Scene::Find("Row")->SetLocalPosition({10, 0, 0});
  Step();
  EXPECT_FALSE(changes()) << "The same again, a move and a frame";
}

// As when holding it has shown a tooltip: the press ends with no click, and the next press clicks again.
TEST_F(CanvasTest, APressWhoseClickIsCancelledClicksNothing) {
  Show(R"({ "name": "Slot", "components": [{ "$type": "Image" }, { "$type": "Button" }] })");
  int clicks = 0;
  Get<Button>("Slot")->OnClick.Subscribe([&] { ++clicks; }).Detach();

  Player::Hold("640,360", 500ms, Player::Release::No);
  EventSystem::CancelClick(0);
  Player::LetGo();
  EXPECT_EQ(clicks, 0);
  Player::Tap("640,360");
  EXPECT_EQ(clicks, 1);
}

// As a bubble does that the camera is still bringing into view: a finger that stays where it pressed taps the button
// it pressed, though the button moved from under it before the release; one that lifts over another button, or after
// the button has gone, taps nothing.
TEST_F(CanvasTest, AFingerThatStaysTapsWhatItPressedThoughThatMoved) {
  Show(R"({ "name": "Bubble", "size": [200, 100], "components": [{ "$type": "Image" }, { "$type": "Button" }] },
          { "name": "Other", "size": [200, 100], "position": [0, -300], "components": [{ "$type": "Image" }, { "$type": "Button" }] })");
  std::string clicks;
  Get<Button>("Bubble")->OnClick.Subscribe([&] { clicks += "bubble "; }).Detach();
  Get<Button>("Other")->OnClick.Subscribe([&] { clicks += "other "; }).Detach();
  const auto bubble = Scene::Find("Bubble");

  Player::Hold("640,360", 50ms, Player::Release::No);
  bubble->SetLocalPosition({300, 200, 0});
  Player::LetGo();
  EXPECT_EQ(clicks, "bubble ");

  Player::Hold("940,160", 50ms, Player::Release::No);
  bubble->SetLocalPosition({0, -300, 0});
  Scene::Find("Other")->SetLocalPosition({300, 200, 0});
  Player::LetGo();
  EXPECT_EQ(clicks, "bubble ");

  Player::Hold("640,660", 50ms, Player::Release::No);
  bubble->SetActive(false);
  Player::LetGo();
  EXPECT_EQ(clicks, "bubble ");

  // Nor one that lets the pointer pass, as a popup does while it closes.
  bubble->SetActive(true);
  Player::Hold("640,660", 50ms, Player::Release::No);
  bubble->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  Player::LetGo();
  EXPECT_EQ(clicks, "bubble ");
}

// As when a level's gift comes up by itself while the finger is on the boat's button: a press that began on what the
// player saw, and lifts where it pressed, taps that under what has come up over it since and not yet settled. Over
// what came up and was let in at once, as a popup he asked for, or after a finger that moved away, it taps nothing.
TEST_F(CanvasTest, AFingerThatStaysTapsWhatItPressedThoughAPopupCameUpOverIt) {
  Show(R"({ "name": "Boat", "size": [200, 100], "components": [{ "$type": "Image" }, { "$type": "Button" }] },
          { "name": "Popup", "anchor": "fill", "components": [{ "$type": "Image" }],
            "children": [{ "name": "Collect", "size": [200, 100], "components": [{ "$type": "Image" }, { "$type": "Button" }] }] })");
  std::string clicks;
  Get<Button>("Boat")->OnClick.Subscribe([&] { clicks += "boat "; }).Detach();
  Get<Button>("Collect")->OnClick.Subscribe([&] { clicks += "collect "; }).Detach();
  const auto popup = Scene::Find("Popup");
  const auto pressAndCover = [&](TimeSpan heldOff) {
    popup->SetActive(false);
    Player::Wait(EventSystem::SETTLING);
    Player::Hold("640,360", 50ms, Player::Release::No);
    popup->SetActive(true);
    EventSystem::HoldOffPresses(popup, heldOff == TimeSpan() ? TimeSpan() : Time::RealTime() + heldOff);
    Player::Wait(50ms);
  };

  pressAndCover(EventSystem::SETTLING);
  Player::LetGo();
  EXPECT_EQ(clicks, "boat ");

  pressAndCover(TimeSpan());
  Player::LetGo();
  EXPECT_EQ(clicks, "boat ") << "under a popup let in at once";

  pressAndCover(EventSystem::SETTLING);
  Player::Drag({"900,600"}, 100ms);
  EXPECT_EQ(clicks, "boat ") << "a finger that moved away";

  // Once it has settled, its own buttons take the taps.
  Player::Wait(EventSystem::SETTLING);
  Player::Tap("640,360");
  EXPECT_EQ(clicks, "boat collect ");
}

// As when the level's gift comes up by itself just as the finger goes down on the boat's button: the press goes through
// it and its veil, which let presses through for a moment, and its release lands there too, though the moment has
// passed or the popup has shown itself before the finger lifts.
TEST_F(CanvasTest, APressThroughWhatHasJustComeUpEndsBeneathIt) {
  Show(R"({ "name": "Boat", "size": [200, 100], "components": [{ "$type": "Image" }, { "$type": "Button" }] },
          { "name": "Veil", "anchor": "fill", "components": [{ "$type": "Image" }, { "$type": "Button" }] })");
  std::string clicks;
  Get<Button>("Boat")->OnClick.Subscribe([&] { clicks += "boat "; }).Detach();
  Get<Button>("Veil")->OnClick.Subscribe([&] { clicks += "veil "; }).Detach();
  const auto veil = Scene::Find("Veil");
  for (const bool shownMeanwhile : {false, true}) {
    EventSystem::LetPressesThrough(veil, Time::RealTime() + EventSystem::REACH);
    Player::Hold("640,360", 50ms, Player::Release::No);
    if (shownMeanwhile) EventSystem::LetPressesThrough(veil, TimeSpan());
    Player::Wait(EventSystem::REACH);
    Player::LetGo();
  }
  EXPECT_EQ(clicks, "boat boat ");
  Player::Tap("640,360");
  EXPECT_EQ(clicks, "boat boat veil ") << "once the moment has passed";
}

// As when a video comes up by itself over everything: the press under way ends there, with no click and no more
// drag, whatever its release lands on, and it starts no double click. Once the screen has gone, a tap clicks again.
TEST_F(CanvasTest, AScreenThatTakesTheInputEndsThePressesUnderWay) {
  Show(
      R"({ "name": "Slot", "anchor": "fill-top", "size": [0, 200], "components": [{ "$type": "Image" }, { "$type": "Button" }] },
          { "name": "Slider", "anchor": "fill-bottom", "size": [0, 200], "components": [{ "$type": "Image" }, { "$type": "Slider" }] },
          { "name": "Cover", "anchor": "fill", "components": [{ "$type": "Canvas", "_overrideSorting": true, "_sortingOrder": 1 },
            { "$type": "Image" }, { "$type": "Button" }] })");
  std::string clicks;
  Get<Button>("Slot")->OnClick.Subscribe([&] { clicks += "slot "; }).Detach();
  Get<Button>("Cover")->OnClick.Subscribe([&] { clicks += "cover "; }).Detach();
  int doubleClicks = 0;
  const Subscription counting = Input::OnDoubleClick().Subscribe([&] { ++doubleClicks; });
  const auto cover = [](bool isShown) {
    Scene::Find("Cover")->SetActive(isShown);
    Input::Capture(isShown ? Action([] {}) : Action());
  };
  cover(false);

  Player::Hold("640,100", 100ms, Player::Release::No);
  cover(true);
  Player::LetGo();
  Player::Tap("640,100");
  EXPECT_EQ(clicks, "cover ");
  EXPECT_EQ(doubleClicks, 0);

  cover(false);
  const auto slider = Get<Slider>("Slider");
  Player::Drag({"320,620", "640,620"}, 300ms, Player::Release::No);
  EXPECT_NEAR(slider->Value(), 0.5f, 1e-3);
  cover(true);
  Player::Drag({"1200,620"});
  EXPECT_NEAR(slider->Value(), 0.5f, 1e-3);
  EXPECT_EQ(clicks, "cover ");

  cover(false);
  Player::Tap("640,100");
  EXPECT_EQ(clicks, "cover slot ");
}

// As when a popup or a video comes up by itself under a finger: a press that begins on it, or on what lies in it,
// before it has settled reaches nothing, even when it is let go later; the first press after that takes it.
TEST_F(CanvasTest, WhatCameUpUnseenTakesNoPressUntilItHasSettled) {
  Show(R"({ "name": "Popup", "anchor": "fill", "components": [{ "$type": "Image" }],
            "children": [{ "name": "Collect", "size": [200, 100], "components": [{ "$type": "Image" }, { "$type": "Button" }] }] })");
  int clicks = 0;
  Get<Button>("Collect")->OnClick.Subscribe([&] { ++clicks; }).Detach();
  const auto comeUp = [] {
    EventSystem::HoldOffPresses(Scene::Find("Popup"), Time::RealTime() + EventSystem::SETTLING);
  };

  // The player's taps wait for what has not settled, as a player's eyes do; these come at once.
  const auto press = [this](bool isPressed) {
    Input::FeedPointerMove(0, {640, 360});
    Input::FeedPointerButton(0, isPressed);
    Step();
  };
  comeUp();
  EXPECT_EQ(LookFor("Collect").Obstacle, "is settling");
  press(true);
  press(false);
  EXPECT_TRUE(EventSystem::IsHeldOff(Scene::Find("Collect")));
  press(true);
  Player::Wait(EventSystem::SETTLING);
  EXPECT_FALSE(EventSystem::IsHeldOff(Scene::Find("Collect")));
  press(false);
  EXPECT_EQ(clicks, 0);
  Player::Tap("640,360");
  EXPECT_EQ(clicks, 1);

  // A hold that has passed, as for a popup that the player asked for, lets presses in at once.
  comeUp();
  EventSystem::HoldOffPresses(Scene::Find("Popup"), TimeSpan());
  Player::Tap("640,360");
  EXPECT_EQ(clicks, 2);

  // A hold can let a part of it through, as a popup back from under another one lets its cross: a press there is
  // taken at once, and the rest still waits.
  EventSystem::HoldOffPresses(Scene::Find("Popup"), Time::RealTime() + EventSystem::SETTLING, {Scene::Find("Collect")});
  EXPECT_TRUE(EventSystem::IsHeldOff(Scene::Find("Popup")));
  EXPECT_FALSE(EventSystem::IsHeldOff(Scene::Find("Collect")));
  press(true);
  press(false);
  EXPECT_EQ(clicks, 3);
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
