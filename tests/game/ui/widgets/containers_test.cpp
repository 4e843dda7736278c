/*
 * Builds small popups out of JSON and checks the widgets that hold or govern other elements:
 * plain, virtual and wrapped lists, tabs, pages, expanding bubbles, and parts shown or locked by
 * conditions. Most tests enter through Open, which sets the shared templates, wraps the given
 * children in a popup, starts the game and answers one component of it. They then feed it models
 * or taps and read back children, active states or texts. Lists catch up over the following
 * frames, so Step comes before their children are read.
 */
#include "engine/assets/assets.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/bank/popups/horizontal_list_layout_wrapping.h"
#include "game/core/messages/other_messages.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/ui/bubbles/single_expanded_target.h"
#include "game/ui/framework/commands/mark_commands.h"
#include "game/ui/ui_messages.h"
#include "game/ui/widgets/lists/scroll_helpers.h"
#include "game/ui/widgets/lists/scroll_target.h"
#include "game/ui/widgets/lists/virtual_ui_element.h"
#include "game/ui/widgets/tabs/base_tab_selector.h"
#include "game/ui/widgets/tabs/page_target.h"
#include "game/ui/widgets/tabs/tab_group.h"
#include "game/ui/widgets/tabs/tab_target.h"
#include "tests/game/ui/framework/probe_element.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A test calls Open once, as it also starts the game. One that needs several widgets passes them
// as siblings, joined by commas, and finds the others by name.
class ContainersTest : public UiFrameworkTest {
protected:
  // Shows a popup with these children, and answers the T among them.
  template <class T>
  Ref<T> Open(const std::string& children) {
    SetContent("test/Row.json",
               R"({ "base": "Kit/Card", "size": [300, 92], "components": [{ "$type": "ProbeElement" }] })");
    SetContent("test/Tab.json", R"({ "base": "Kit/Tab", "components": [
      { "$type": "TabSelectorCore", "_selectedView": "@Selected", "_deselectedView": "@Deselected" }] })");
    AddPopup("Box", R"("$type": "SimplePopupBehaviour")", children);
    StartGame();
    return Show("Box")->View()->GetSceneObject()->template GetComponentInChildren<T>();
  }

  static std::vector<Ref<ProbeModel>> MakeModels(size_t count) {
    std::vector<Ref<ProbeModel>> models(count);
    // Each place gets a model of its own; filling the vector with one value would put the same
    // model everywhere.
    for (auto& model : models) model = New<ProbeModel>();
    return models;
  }

  static Ref<SceneObject> Row() { return Assets::Load<SceneObject>("Row"); }
};

TEST_F(ContainersTest, AListKeepsItsChildrenAndRebuildsOneAtATime) {
  const auto list = Open<ListTarget>(R"({ "base": "Kit/List", "anchor": "fill" })");
  const auto models = MakeModels(3);
  list->SetData(Row(), std::vector{models[0], models[1]});
  // Kept to tell, after the lists below, whether this element was moved or built anew.
  const auto second = list->Elements().at(1);

  // While this task is open, the element of models[2] cannot finish its creation, so the second
  // SetData arrives with the first still under way.
  const TaskSource<> slow;
  models[2]->Creation = slow.GetTask();
  list->SetData(Row(), std::vector{models[2], models[1]});
  list->SetData(Row(), std::vector{models[1], models[2]});
  // Nothing has moved yet: the element of models[1] still stands second, though the newest list
  // wants it first.
  EXPECT_EQ(list->Elements().at(1), second);
  slow.Complete();
  Step(2);
  // Two children, not more: the overtaken list left nothing behind. The old element now stands
  // first, the very same object, and the model that dropped out heard a hide last.
  EXPECT_EQ(list->Owner()->Children().size(), 2u);
  EXPECT_EQ(list->Owner()->Children().at(0), second->GetSceneObject());
  EXPECT_TRUE(models[0]->Calls.ends_with("hide "));

  list->SetData(Row(), MakeModels(0));
  Step(2);
  EXPECT_TRUE(list->Owner()->Children().empty());
}

TEST_F(ContainersTest, AVirtualListFillsExactlyWhatIsInViewAndReusesElements) {
  const auto scroll = Open<ScrollTarget>(R"({ "base": "Kit/List", "size": [340, 258], "virtual": true })");
  const auto list = scroll->ContentTarget();
  // Each model has a placeholder, but only those in view hold an element; this lists the indices
  // of the filled ones. The steps give the list frames to notice a scroll or new data.
  const auto filled = [&] {
    Step(3);
    std::string indices;
    for (int index = 0; const auto& placeholder : list->VirtualElements()) {
      if (placeholder->Element()) indices += std::to_string(index) + " ";
      ++index;
    }
    return indices;
  };
  list->SetData(Row(), MakeModels(50));
  // Leaving gaps aside, a view 258 high over rows 92 high reaches into the third row, as 258 / 92
  // is about 2.8. Moved by 70, it still shows the foot of row 0, which ends at 92, and reaches row
  // 3, hence four.
  EXPECT_EQ(filled(), "0 1 2 ");
  list->GetRect()->SetAnchoredPosition({0, 70});
  EXPECT_EQ(filled(), "0 1 2 3 ");
  scroll->FocusOnElement(20, {0, 46});
  EXPECT_EQ(filled(), "20 21 22 ");
  // Row 49 has no element yet, but its placeholder already has a rect to scroll to. The last row
  // lies at the list's end, where the vertical position is 0.
  Await(ScrollToTarget(scroll->GetScrollRect(), list->VirtualElements().at(49)->GetRect(), 0.5f));
  EXPECT_EQ(filled(), "47 48 49 ");
  EXPECT_NEAR(scroll->GetScrollRect()->NormalizedPosition().Y, 0, 0.001);
  // Inactive elements count too: after visits to the start, the middle and the end of fifty rows,
  // no more exist than were once in view together.
  EXPECT_LE(list->Owner()->GetComponentsInChildren<ProbeElement>(Inactive::Include).size(), 4u);

  list->GetRect()->SetAnchoredPosition({});
  list->SetData(Row(), MakeModels(2));
  EXPECT_EQ(filled(), "0 1 ");
}

TEST_F(ContainersTest, OneTabIsSelectedAndTheOldOneHearsFirst) {
  const auto tabs = Open<TabTarget>(R"({ "base": "Kit/Tabs" })");
  std::string heard;
  const auto events = Message::Other::Event::Subscribe([&] { heard += "!"; });
  std::vector<Ref<BaseTabSelectorModel>> models;
  for (const std::string name : {"a", "b", "c"}) {
    models.push_back(New<BaseTabSelectorModel>());
    models.back()->OnSwitched = [&heard, name](bool isOn) { heard += (isOn ? "+" : "-") + name; };
  }
  // Two models ask to be the default, but the last is disabled, so b is chosen.
  models[1]->DefaultSelected = models[2]->DefaultSelected = models[2]->IsDisabled = true;
  tabs->SetSelectors(Assets::Load<SceneObject>("Tab"), models);
  for (const char* tab : {"Tab#2", "Tab#3", "Tab#1"}) Player::Tap(tab);
  tabs->Select(3);
  // The default gives "+b!". Tapping b again, tapping the disabled c and Select(3) add nothing;
  // only the tap on a does, with "-b+a!". The "!" is the message, heard once for each change and
  // after both callbacks.
  EXPECT_EQ(heard, "+b!-b+a!");
}

// The tab group's tabs stand in a row: choosing one keeps the row's order, and only the chosen tab's content shows,
// from the first choice on, whichever contents the template left on.
TEST_F(ContainersTest, TabsOfAGroupKeepTheirPlacesAndOnlyTheChosenContentShows) {
  const auto group = Open<TabGroup>(R"(
    { "name": "Tabs", "base": "Kit/Row", "components": [{ "$type": "TabGroup", "_selectors": ["@Tabs/A", "@Tabs/B"] }],
      "children": [
        { "name": "A", "base": "Kit/Tab", "text": "A", "components": [{ "$type": "TabSelector", "_content": "@ContentA",
          "_selectedTabView": "@Tabs/A/Selected", "_unselectedTabView": "@Tabs/A/Deselected", "_group": "@Tabs" }] },
        { "name": "B", "base": "Kit/Tab", "text": "B", "components": [{ "$type": "TabSelector", "_content": "@ContentB",
          "_selectedTabView": "@Tabs/B/Selected", "_unselectedTabView": "@Tabs/B/Deselected", "_group": "@Tabs" }] }] },
    { "name": "ContentA", "size": [100, 40], "children": [{ "name": "Sticker", "size": [40, 40], "components": [{ "$type": "SimpleUiElement" }] }] },
    { "name": "ContentB", "size": [100, 40], "children": [{ "name": "Sticker", "size": [40, 40], "components": [{ "$type": "SimpleUiElement" }] }] })");
  const Ref<SceneObject> popup = group->Owner()->Parent();
  const Ref<SceneObject> a = popup->Find("ContentA");
  const Ref<SceneObject> b = popup->Find("ContentB");
  // Writes the tabs in the order they stand, then the contents that are on: "AB b" means A before
  // B, with only B's content showing.
  const auto shown = [&] {
    std::string state;
    for (const auto& tab : group->Owner()->Children()) state += tab->Name();
    return state + (a->IsActiveSelf() ? " a" : "") + (b->IsActiveSelf() ? " b" : "");
  };
  // The group is addressed by a tab's content, not by the tab; DisableTab below takes the same
  // object.
  group->SelectTab(b);
  RunFor(1s);
  EXPECT_EQ(shown(), "AB b");
  Player::Tap("Tabs/A");
  RunFor(1s);
  EXPECT_EQ(shown(), "AB a");
  Player::Tap("Tabs/B");
  EXPECT_EQ(shown(), "AB b");
  // Disabling the chosen tab must not leave the group without one: the choice passes to A.
  group->DisableTab(b);
  EXPECT_EQ(shown(), "AB a");
}

// A wrapped list fills its rows up to the columns allowed, but closes a row early once the elements left are just
// enough to give each row still required one; with no more than the least rows, each element has a row of its own. Rows
// that a later filling does not need go.
TEST_F(ContainersTest, AWrappedListSharesItsElementsOutAmongItsRows) {
  // One object carries the list, the wrapping and the column of rows, so two of the references
  // lead back to it by name and the third to its row template. The names must differ, as three
  // such lists share a popup.
  const auto wrapped = [](const std::string& name, int least, int columns) {
    return R"({ "name": ")" + name + R"(", "size": [300, 200], "components": [{ "$type": "VerticalLayoutGroup" },
      { "$type": "ListTarget" }, { "$type": "HorizontalListLayoutWrapping", "_listTarget": "@)" +
           name + R"(", "_wrappedRowsLayoutGroup": "@)" + name + R"(", "_wrappingLayoutGroup": "@)" + name +
           R"(/Template", "_minRowCount": )" + std::to_string(least) + R"(, "_maxColumnCount": )" +
           std::to_string(columns) +
           R"( }], "children": [{ "name": "Template", "components": [{ "$type": "HorizontalLayoutGroup" }] }] })";
  };
  const auto first =
      Open<ListTarget>(wrapped("TwoRows", 2, 4) + ", " + wrapped("OneRow", 1, 4) + ", " + wrapped("ThreeRows", 3, 4));
  const Ref<SceneObject> popup = first->Owner()->Parent();
  const auto listOf = [&](const char* name) { return popup->Find(name)->GetComponent<ListTarget>(); };
  // The number of elements in each row, in order; the row template stays put away.
  const auto rows = [&](const char* name) {
    std::string counts;
    for (const auto& row : popup->Find(name)->Children())
      if (row->IsActiveSelf()) counts += std::to_string(row->Children().size()) + " ";
    return counts;
  };
  const auto fill = [&](const char* name, size_t count) {
    listOf(name)->SetData(Row(), MakeModels(count));
    Step(3);
    return rows(name);
  };

  // At least two rows, up to four columns: after two elements one is left and one row is still
  // due, so the first row closes at two.
  EXPECT_EQ(fill("TwoRows", 3), "2 1 ");
  EXPECT_EQ(fill("ThreeRows", 2), "1 1 ");
  // With one row required, only the column limit closes a row. The same list is then filled with 8
  // and with 5, so the third row that 9 needed has to go.
  EXPECT_EQ(fill("OneRow", 9), "4 4 1 ");
  EXPECT_EQ(fill("OneRow", 8), "4 4 ");
  EXPECT_EQ(fill("OneRow", 5), "4 1 ");
  EXPECT_EQ(popup->Find("OneRow")->GetComponent<HorizontalListLayoutWrapping>()->RowCount(), 2u);
  EXPECT_FALSE(popup->Find("OneRow/Template")->IsActiveSelf());
}

TEST_F(ContainersTest, PagesWrapAtBothEnds) {
  const auto pages = Open<PageTarget>(R"({ "base": "Kit/Row",
    "components": [{ "$type": "PageTarget", "_previousButton": "@Back", "_nextButton": "@On", "_pagesText": "@Page" }],
    "children": [{ "name": "Back", "base": "Kit/Button.Round", "components": [{ "$type": "ButtonTarget" }] },
                 { "name": "Page", "base": "Kit/Text" },
                 { "name": "On", "base": "Kit/Button.Round", "components": [{ "$type": "ButtonTarget" }] }] })");
  const auto selector =
      New<PageSelector>(std::vector{New<IPageSelectorModel>(), New<IPageSelectorModel>(), New<IPageSelectorModel>()});
  pages->SetSelector(selector);
  // From the first page Back has nowhere to go but the last, 3/3, and On from there leads round to
  // 1/3.
  selector->First();
  Player::Tap("Back");
  Player::Expect("\"3/3\"");
  Player::Tap("On");
  Player::Expect("\"1/3\"");
}

TEST_F(ContainersTest, PagesWithoutABookOrWithoutPagesTurnNothing) {
  const auto pages = Open<PageTarget>(R"({ "base": "Kit/Row",
    "components": [{ "$type": "PageTarget", "_previousButton": "@Back", "_nextButton": "@On", "_pagesText": "@Page" }],
    "children": [{ "name": "Back", "base": "Kit/Button.Round", "components": [{ "$type": "ButtonTarget" }] },
                 { "name": "Page", "base": "Kit/Text" },
                 { "name": "On", "base": "Kit/Button.Round", "components": [{ "$type": "ButtonTarget" }] }] })");
  // No selector is set yet, so this tap finds buttons with nothing to turn.
  Player::Tap("On");
  const auto selector = New<PageSelector>(std::vector<Ref<IPageSelectorModel>>{});
  pages->SetSelector(selector);
  // Setting a selector writes no page text by itself; the text comes with the first turn, even one
  // that leads nowhere. With no pages there is nothing to wrap round to, so the current page stays
  // 0.
  Player::ExpectNo("\"0/0\"");
  Player::Tap("On");
  EXPECT_EQ(selector->CurrentPage(), 0);
  Player::Expect("\"0/0\"");
}

TEST_F(ContainersTest, TheVeilIsUpOnlyWhileABubbleIsExpanded) {
  SetContent("test/Growing.json", R"({ "base": "Kit/Bubble", "components": [{ "$type": "SingleExpandedTarget" }] })");
  StartGame();
  const auto first = Show("Growing");
  const auto other = Show("Growing")->View()->GetSceneObject();
  const auto target = first->View()->GetSceneObject()->GetComponent<SingleExpandedTarget>();
  const auto veil = Scene::Find("BubbleLayer/Veil");
  // An element is reported hidden while no bubble is expanded: that must not raise the veil.
  Message::Ui::Element::Hid::Publish(New<DialogPopupModel>());
  EXPECT_FALSE(veil->IsActiveSelf());

  target->Expand();
  EXPECT_FALSE(other->IsActiveSelf());
  // A tap away from the bubble folds it, which brings the other one back.
  Player::Tap("780,660");
  Step(2);
  EXPECT_TRUE(other->IsActiveSelf());

  // The second way to end it: the bubble is hidden while still expanded, and must not leave the
  // veil up or the other bubble away.
  target->Expand();
  Hide(first);
  EXPECT_TRUE(other->IsActiveSelf());
  EXPECT_FALSE(veil->IsActiveSelf());
}

TEST_F(ContainersTest, ConditionsLockAndHidePartsAndMarksShowThem) {
  // A negated EmptyCondition does not hold, so whatever carries it is locked or hidden from the
  // start.
  const std::string failing = R"("_conditions": [{ "$type": "EmptyCondition", "_negative": true }])";
  Open<CanvasGroup>(
      R"({ "name": "Locked", "base": "Kit/Button.Green", "components": [{ "$type": "InteractableTarget", )" + failing +
      R"( }] }, { "name": "Secret", "components": [{ "$type": "CanvasGroup" },
                    { "$type": "MarkTarget", "_marks": ["secret"] }, { "$type": "VisibilityTarget", )" +
      failing + " }] }");
  EXPECT_FALSE(Scene::Find("Locked")->GetComponent<CanvasGroup>()->IsInteractable());
  const auto secret = Scene::Find("Secret")->GetComponent<CanvasGroup>();
  EXPECT_EQ(secret->Alpha(), 0);
  // The condition still fails: the command finds the part by its mark and shows it all the same.
  // The part is hidden by its alpha, so its group can be read either way.
  Await(SetTargetsVisibilityCommand(true, {"secret"}, false).Execute());
  EXPECT_EQ(secret->Alpha(), 1);
}

}  // namespace

}  // namespace Tidewell
