/*
 * Drives a carousel of three pages through its arrows, its model and its drag handlers, and checks
 * which page is current, where the content stops and how often a scroll starts and ends. The
 * fixture builds the prefab from JSON, starts the game and subscribes to the scroll messages
 * before a test sets a model, so the first snap is counted too. Snapping takes frames, so the
 * tests let time run before they read a resting position.
 */
#include "game/location/interface/scrolling_carousel.h"

#include "engine/assets/assets.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/ui_messages.h"
#include "tests/game/ui/framework/probe_element.h"

namespace Tidewell {
namespace {

// Three pages of 300 side by side behind a viewport of one, with an arrow either side.
class ScrollingCarouselTest : public UiFrameworkTest {
protected:
  void SetUp() override {
    UiFrameworkTest::SetUp();
    AddAsset("Page.json",
             R"({ "size": [300, 200], "pivot": [0, 0.5], "components": [{ "$type": "SimpleUiElement" }] })");
    // The object is its own viewport, 300 wide over 900 of pages, so the content rests at x = 0
    // for A, -300 for B and -600 for C. Unrestricted movement lets a test leave the content beyond
    // either end.
    AddAsset("Carousel.json", R"({ "size": [300, 200],
      "components": [
        { "$type": "ScrollRect", "_content": "@Items", "_viewport": "@", "_horizontal": true, "_vertical": false,
          "_movementType": "Unrestricted" },
        { "$type": "ScrollingCarousel", "_scrollRect": "@", "_snapSpeed": 8, "_snapLeftButton": "@Left",
          "_snapRightButton": "@Right" }],
      "children": [
        { "name": "Items", "anchor": "fill-left", "pivot": [0, 0.5], "components": [
          { "$type": "HorizontalLayoutGroup", "_childAlignment": "MiddleLeft" },
          { "$type": "ContentSizeFitter", "_horizontalFit": "PreferredSize" }],
          "children": [{ "name": "A", "base": "Page" }, { "name": "B", "base": "Page" }, { "name": "C", "base": "Page" }] },
        { "name": "Left", "size": [20, 20], "components": [{ "$type": "Button" }] },
        { "name": "Right", "size": [20, 20], "components": [{ "$type": "Button" }] }] })");
    StartGame();
    _root = Assets::Load<SceneObject>("Carousel")->Instantiate();
    _carousel = _root->GetComponent<ScrollingCarousel>();
    _subscriptions += Message::Ui::Scroll::ScrollingCarousel::ScrollStart::Subscribe([this] { ++Starts; });
    _subscriptions += Message::Ui::Scroll::ScrollingCarousel::ScrollEnd::Subscribe([this] { ++Ends; });
  }

  Ref<IUiElement> Page(const std::string& name) const {
    return _root->Find("Items/" + name)->GetComponent<IUiElement>();
  }
  // An empty focus leaves the model without a chosen page; withPages = false leaves its list of
  // elements as constructed.
  Ref<ScrollingCarouselModel> Model(const std::string& focus, bool withPages = true) {
    auto model = New<ScrollingCarouselModel>();
    if (withPages) model->ContentElements = {Page("A"), Page("B"), Page("C")};
    if (!focus.empty()) model->SetElement(Page(focus));
    return model;
  }
  float ContentX() const { return _root->Find("Items")->LocalPosition().X; }
  bool Shows(const std::string& arrow) const { return _root->Find(arrow)->IsActiveSelf(); }
  void Press(const std::string& arrow) const { _root->Find(arrow)->GetComponent<Button>()->Press(); }

  Ref<SceneObject> _root;
  Ref<ScrollingCarousel> _carousel;
  int Starts = 0;
  int Ends = 0;

private:
  Subscriptions _subscriptions;
};

TEST_F(ScrollingCarouselTest, ItComesToRestOnTheFocusedPageAndTheArrowsStepOne) {
  _carousel->SetModel(Model("C"));
  EXPECT_TRUE(Shows("Left"));
  EXPECT_FALSE(Shows("Right"));
  RunFor(3s);
  EXPECT_NEAR(ContentX(), -600, 8);
  EXPECT_EQ(Starts, 1);
  EXPECT_EQ(Ends, 1);

  // An arrow pressed during a snap cancels it, which then reports no end, and starts the next from where it is.
  Press("Left");
  Step(2);
  Press("Left");
  RunFor(3s);
  EXPECT_EQ(_carousel->CurrentElementIndex(), 0);
  EXPECT_NEAR(ContentX(), 0, 8);
  EXPECT_FALSE(Shows("Left"));
  EXPECT_TRUE(Shows("Right"));
  // SetModel's snap and the two presses start one each, which makes three; the first press's snap
  // is cut short after two frames, so just two end.
  EXPECT_EQ(Starts, 3);
  EXPECT_EQ(Ends, 2);

  // Focusing through the model snaps too.
  _carousel->Model()->SetElement(Page("B"));
  RunFor(3s);
  EXPECT_NEAR(ContentX(), -300, 8);
}

TEST_F(ScrollingCarouselTest, ADragEndsOnTheNearestPageAndBeyondAnEndOnThatEnd) {
  _carousel->SetModel(Model("A"));
  RunFor(3s);
  const auto content = _root->Find("Items")->GetComponent<RectTransform>();
  // The halfway points lie at -150 and -450: -420 is 120 from B and 180 from C, so B wins, while
  // -460 is 140 from C. The rows share one carousel, so the last goes from C straight to A: the
  // position decides, not a step from the page before.
  for (const auto& [x, page] : {std::pair{-420.f, 1}, {-460.f, 2}, {40.f, 0}, {-900.f, 2}, {-140.f, 0}}) {
    _carousel->OnBeginDrag(PointerEvent{});
    content->SetAnchoredPosition({x, content->AnchoredPosition().Y});
    _carousel->OnEndDrag(PointerEvent{});
    RunFor(3s);
    EXPECT_EQ(_carousel->CurrentElementIndex(), page) << x;
  }
}

TEST_F(ScrollingCarouselTest, AnEmptyModelChangesNothing) {
  _carousel->SetModel(Model("", false));
  RunFor(1s);
  // With no page to focus no snap starts, and both arrows stay as the prefab has them.
  EXPECT_EQ(Starts, 0);
  EXPECT_TRUE(Shows("Left"));
  EXPECT_TRUE(Shows("Right"));
}

}  // namespace
}  // namespace Tidewell
