#include "base/stored/stored_reader.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "game/core/messages/input_messages.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/pivots/pivot.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/tooltips/simple_tooltip.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/tooltips/tooltip_utility.h"
#include "game/ui/ui_messages.h"
#include "tests/game/ui/framework/probe_element.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class PresentersTest : public UiFrameworkTest {
protected:
  PresentersTest() {
    AddPopup("Note");
    AddPopup("Slots", R"("$type": "SimplePopupBehaviour")",
             R"({ "name": "HeldSlot", "size": [120, 120], "components": [{ "$type": "Image" }, { "$type": "Button" },
                  { "$type": "PointerClickable" }, { "$type": "PointerDraggable" }] })");
    SetContent("test/Tip.json", R"({ "base": "Kit/Tooltip" })");
    StartGame();
    _item = SceneObject::Create("Item");
    _item->SetPosition(CameraUtility::GetWorldPositionInWorld({640, 360}));
    _part = SceneObject::Create("Part", _item)->AddComponent<PointerClickable>();
    _handle = _part->Owner()->AddComponent<PointerDraggable>();
  }

  Ref<ClickableBubbleModel> BubbleModel() const {
    const auto model = New<ClickableBubbleModel>();
    model->GetPivot = [pivot = _item->AddComponent<ElementPivot>()] { return pivot; };
    return model;
  }

  template <class TPresenter, class... Args>
  Ref<TPresenter> Tooltip(Args... args) const {
    const auto model = New<EmptyModel>();
    model->ObserverComponents = {_part, _handle};
    return New<TPresenter>(model, AssetReference::FromAddress("Tip"), args...);
  }

  static void TapObject(const Ref<SceneObject>& object) {
    const auto target = New<GameObjectClickTarget>();
    target->GameObject = object;
    Message::Input::Click::Publish(target);
  }

  bool ShowsAfter(const Ref<IUiElementPresenter>& presenter, TimeSpan time) {
    RunFor(time);
    return presenter->IsVisible();
  }

  // A rectangle of the interface, given in pixels of the screen.
  static Ref<RectTransform> ScreenBox(Vector2 center, Vector2 size) {
    const auto camera = CameraUtility::UiCamera();
    const auto object = SceneObject::CreateRect("Box");
    object->GetRect()->SetSize(size * camera->WorldRect().Height / 720);
    object->SetPosition(camera->ScreenToWorldPoint({center, 1}));
    return object->GetRect();
  }

  static Vector2Int OnScreen(Vector3 world) {
    const Vector3 point = CameraUtility::UiCamera()->WorldToScreenPoint(world);
    return Vector2Int{RoundToInt(point.X), RoundToInt(point.Y)};
  }

  // Where the centre of a tooltip of that size goes beside `target`, 10 pixels from it; (-1, -1) when it fits nowhere.
  static Vector2Int PlaceTooltip(Vector2 size, const Ref<RectTransform>& target,
                                 BoundSnapType type = BoundSnapType::Auto) {
    const auto found =
        TooltipUtility::TryGetAlignedWorldPosition({ScreenBox({}, size), target, CameraUtility::UiCamera(), 10, type});
    return found ? OnScreen(*found) : Vector2Int{-1, -1};
  }

  // A button or counter of the screen, with the interface edge that `edge` describes.
  static Ref<RectTransform> AddEdge(Vector2 center, Vector2 size, const std::string& edge) {
    const auto rect = ScreenBox(center, size);
    rect->Owner()->SetParent(Session::Service::Get<IUiService>()->GetLayer(UiElementLayer::Screen)->Owner());
    rect->Owner()->AddComponent(Cast<Component>(LoadStored(Json::Parse(edge))));
    return rect;
  }

  Ref<SceneObject> _item;
  Ref<PointerClickable> _part;
  Ref<PointerDraggable> _handle;
};

TEST_F(PresentersTest, EachKindOfBubbleHasItsOwnReasonsToHide) {
  const auto ordinary = New<BaseBubblePresenter>(BubbleModel());
  const auto custom = New<BaseCustomizableBubblePresenter>(BubbleModel());
  const auto complex = New<ComplexBubblePresenter>(std::vector{_item}, BubbleModel());
  custom->HideOnGameObjectTargetClick = [] { return true; };
  const std::vector<Ref<IUiElementPresenter>> presenters{ordinary, custom, complex};
  const auto openPopup = [&](bool keepsBubbles) {
    const auto model = New<ProbeModel>();
    model->KeepVisualAppliance = keepsBubbles;
    Hide(Show("Note", model));
  };

  const std::pair<std::string, Action> cases[] = {
      {"111", [&] { TapObject(_item); }},
      {"100", [&] { TapObject(_part->Owner()); }},
      {"000", [&] { TapObject(SceneObject::Create("Other")); }},
      {"011", [] { Message::Input::Click::Publish(New<WorldClickTarget>()); }},
      {"011", [] { Message::Input::PointerDown::Publish(); }},
      {"010", [] { Message::Input::Grab::Begin::Publish(); }},
      {"110", [] { Message::Input::Scroll::Begin::Publish(); }},
      {"110", [&] { openPopup(true); }},
      {"010", [&] { openPopup(false); }},
      {"011", [&] { ordinary->Dispose(); }},
  };
  for (int index = 0; const auto& [expected, act] : cases) {
    for (const auto& presenter : presenters) presenter->ShowTarget();
    RunFor(500ms);
    act();
    std::string shown;
    for (const auto& presenter : presenters) shown += ShowsAfter(presenter, 200ms) ? '1' : '0';
    EXPECT_EQ(shown, expected) << "case " << index;
    ++index;
  }
}

// Every bubble listens for popups, so an element that is no popup must not reach them.
TEST_F(PresentersTest, OnlyAPopupIsAnnouncedToTheBubbles) {
  std::string heard;
  const auto shown = Message::Ui::Element::Shown::Subscribe([&] { heard += 's'; });
  const auto popup = Message::Ui::Element::PopupShown::Subscribe([&] { heard += 'p'; });
  const auto bubble = New<BaseBubblePresenter>(BubbleModel());
  bubble->ShowTarget();
  RunFor(500ms);
  EXPECT_EQ(heard, "s");
  Hide(Show("Note"));
  EXPECT_EQ(heard, "ssp");
  EXPECT_FALSE(ShowsAfter(bubble, 200ms));
}

// A town has thousands of bubbles and few are shown: only those hear taps, however they came to be shown, and a
// presenter hears of its own element's hide only, whoever hid it.
TEST_F(PresentersTest, OnlyAShownBubbleHearsTapsAndEachPresenterOnlyItsOwnHide) {
  struct CountingBubble final : BaseBubblePresenter {
    using BaseBubblePresenter::BaseBubblePresenter;
    void ListenWhileShown(Subscriptions& listening) override {
      BaseBubblePresenter::ListenWhileShown(listening);
      listening += Message::Input::Click::Subscribe(this, [this] { ++Taps; });
    }
    int Taps = 0;
  };
  const auto shown = New<CountingBubble>(BubbleModel());
  const auto other = New<CountingBubble>(BubbleModel());
  const auto popup = New<SimpleUiElementPresenter<ProbeModel>>(New<ProbeModel>(), AssetReference::FromAddress("Note"));
  std::string hides;
  for (const auto& [presenter, name] :
       {std::pair<Ref<IUiElementPresenter>, char>{shown, 's'}, {other, 'o'}, {popup, 'p'}})
    presenter->UiElementHidedEvent.Subscribe([&hides, name] { hides += name; }).Detach();

  shown->ShowTarget();
  RunFor(500ms);
  TapObject(_item);
  EXPECT_EQ(std::pair(shown->Taps, other->Taps), std::pair(1, 0));
  EXPECT_TRUE(shown->IsVisible());
  Message::Input::Click::Publish(New<WorldClickTarget>());
  EXPECT_FALSE(ShowsAfter(shown, 500ms));
  TapObject(_item);
  EXPECT_EQ(std::pair(shown->Taps, other->Taps), std::pair(2, 0));

  ShowElementCommand(other->BaseModel(), false).Execute().Forget();
  RunFor(500ms);
  TapObject(_item);
  EXPECT_EQ(std::pair(shown->Taps, other->Taps), std::pair(2, 1));
  Message::Input::PointerDown::Publish();
  EXPECT_FALSE(ShowsAfter(other, 500ms));

  popup->ShowTarget();
  RunFor(500ms);
  Hide(Show("Note"));
  HideElementCommand(popup->BaseModel()).Execute().Forget();
  EXPECT_FALSE(ShowsAfter(popup, 500ms));
  EXPECT_EQ(hides, "sop");
}

TEST_F(PresentersTest, ATapOnABubbleReachesItsModelAndLeavesItOpen) {
  int taps = 0;
  const auto model = BubbleModel();
  model->OnClick = [&] { ++taps; };
  const auto presenter = New<BaseBubblePresenter>(model);
  presenter->ShowTarget();
  Player::Tap("ClickableBubbleModel");
  EXPECT_TRUE(ShowsAfter(presenter, 500ms));
  EXPECT_EQ(taps, 1);
}

TEST_F(PresentersTest, HoverNeedsAFullRest) {
  const auto tooltip = Tooltip<HoverTooltipPresenter>();
  _part->PointerEnterEvent.Invoke({});
  RunFor(150ms);
  _part->PointerExitEvent.Invoke({});
  _part->PointerEnterEvent.Invoke({});
  EXPECT_FALSE(ShowsAfter(tooltip, 150ms));
  EXPECT_TRUE(ShowsAfter(tooltip, 150ms));
  _handle->BeginDragEvent.Invoke({});
  EXPECT_FALSE(ShowsAfter(tooltip, 300ms));
}

// On a slot of a popup, as in a bubble: the held press is no click, for the slot nor for a button on it.
TEST_F(PresentersTest, AHeldPressShowsAndIsNoClickUnlessItDrags) {
  Show("Slots");
  const auto slot = Scene::Find("HeldSlot");
  _part = slot->GetComponent<PointerClickable>();
  _handle = slot->GetComponent<PointerDraggable>();
  const auto tooltip = Tooltip<DelayedShowTooltipPresenter>();
  int clicks = 0;
  const auto counting = _part->PointerClickEvent.Subscribe([&] { ++clicks; });
  const auto pressing = slot->GetComponent<Button>()->OnClick.Subscribe([&] { ++clicks; });
  Player::Hold("HeldSlot", 400ms, Player::Release::No);
  EXPECT_TRUE(tooltip->IsVisible());
  Player::LetGo();
  EXPECT_FALSE(ShowsAfter(tooltip, 300ms));
  EXPECT_EQ(clicks, 0);
  Player::Tap("HeldSlot");
  EXPECT_EQ(clicks, 2);
  // Let go elsewhere: no click was due, and none is owed to the next tap.
  Player::Hold("HeldSlot", 400ms, Player::Release::No);
  Player::Drag({"20,700"});
  Player::Tap("HeldSlot");
  EXPECT_EQ(clicks, 4);

  _part->PointerDownEvent.Invoke({});
  _handle->BeginDragEvent.Invoke({});
  EXPECT_FALSE(ShowsAfter(tooltip, 400ms));
}

TEST_F(PresentersTest, AShortPressLingersForTheLifetime) {
  const auto tooltip = Tooltip<DelayedHideTooltipPresenter>(2.0f);
  _part->PointerDownEvent.Invoke({});
  RunFor(500ms);
  _part->PointerUpEvent.Invoke({});
  EXPECT_TRUE(ShowsAfter(tooltip, 1900ms));
  EXPECT_FALSE(ShowsAfter(tooltip, 400ms));
}

// The press is measured to the fraction of a second, wherever in its second it began.
TEST_F(PresentersTest, APressShorterThanTheLifetimeLingersAndALongerOneHidesAtOnce) {
  for (const auto [intoSecond, held, lingers] :
       {std::tuple{0ms, 1500ms, true}, {800ms, 1500ms, true}, {800ms, 1900ms, true}, {200ms, 2500ms, false}}) {
    const auto tooltip = Tooltip<DelayedHideTooltipPresenter>(2.0f);
    RunFor(1000ms - Time::RealTime() % 1000ms + intoSecond);
    _part->PointerDownEvent.Invoke({});
    RunFor(held);
    _part->PointerUpEvent.Invoke({});
    EXPECT_EQ(ShowsAfter(tooltip, 400ms), lingers) << intoSecond << " " << held;
    tooltip->Dispose();
    RunFor(2s);
  }
}

TEST_F(PresentersTest, LayoutTogglesAndEndsByItsLifetimeOrAnotherElement) {
  const auto tooltip = Tooltip<LayoutTooltipPresenter>(3.0f);
  for (const bool shows : {true, false, true}) {
    _part->PointerClickEvent.Invoke({});
    EXPECT_EQ(ShowsAfter(tooltip, 2s), shows);
  }
  EXPECT_FALSE(ShowsAfter(tooltip, 1500ms));

  // A quick tap on the part of a shown tooltip, whose press something else heard first and hid it for, in one frame:
  // the tap hides it, as a slow one does, and does not show it again.
  _part->PointerClickEvent.Invoke({});
  EXPECT_TRUE(ShowsAfter(tooltip, 500ms));
  tooltip->HideTarget();
  _part->PointerDownEvent.Invoke({});
  _part->PointerUpEvent.Invoke({});
  _part->PointerClickEvent.Invoke({});
  EXPECT_FALSE(ShowsAfter(tooltip, 500ms));
  _part->PointerDownEvent.Invoke({});
  _part->PointerClickEvent.Invoke({});
  EXPECT_TRUE(ShowsAfter(tooltip, 500ms));
  tooltip->HideTarget();

  tooltip->ShowTarget();
  New<BaseBubblePresenter>(BubbleModel())->ShowTarget();
  EXPECT_TRUE(ShowsAfter(tooltip, 500ms));
  Show("Note");
  EXPECT_FALSE(tooltip->IsVisible());

  const auto simple = Tooltip<SimpleTooltipPresenter<EmptyModel>>();
  simple->ShowTarget();
  EXPECT_TRUE(ShowsAfter(simple, 500ms));
  TapObject(_item);
  EXPECT_FALSE(ShowsAfter(simple, 300ms));
}

TEST_F(PresentersTest, TooltipsGoWhereTheyFit) {
  const auto camera = CameraUtility::UiCamera();
  const auto place = [&](Vector2 target, Vector2 size, BoundSnapType type) {
    return PlaceTooltip(size, ScreenBox(target, {40, 40}), type);
  };
  using enum BoundSnapType;
  // On the bare screen: the town's buttons and counters, which the tooltips keep clear of, make way.
  Scene::Find("TownScreen")->SetActive(false);
  EXPECT_EQ(place({600, 300}, {200, 100}, Auto), (Vector2Int{600, 380}));
  EXPECT_EQ(place({600, 690}, {200, 100}, Auto), (Vector2Int{600, 610}));
  EXPECT_EQ(place({1260, 700}, {200, 100}, Auto), (Vector2Int{1130, 670}));
  EXPECT_EQ(place({30, 300}, {200, 100}, AutoTopLeftRightBottom), (Vector2Int{160, 300}));
  EXPECT_EQ(place({600, 690}, {200, 100}, Top), (Vector2Int{-1, -1}));
  Scene::Find("TownScreen")->SetActive(true);

  // Beside a column of buttons at the left, the tooltip goes to its right; held above the target, it slides right off
  // the column, still over the target's middle. The town's own buttons are away, so that the column is the only
  // interface there.
  Scene::Find("TownScreen")->SetActive(false);
  const auto column = ScreenBox({50, 350}, {100, 300})->Owner();
  column->SetParent(Session::Service::Get<IUiService>()->GetLayer(UiElementLayer::Screen)->Owner());
  column->AddComponent<InterfaceEdge>();
  EXPECT_EQ(place({150, 300}, {200, 100}, Auto), (Vector2Int{280, 300}));
  EXPECT_EQ(place({150, 300}, {200, 100}, Top), (Vector2Int{208, 380}));
  // A popup covers the column: the tooltip of a target in it stands where it would on the bare screen.
  const auto inPopup = ScreenBox({150, 300}, {40, 40});
  inPopup->Owner()->SetParent(Session::Service::Get<IUiService>()->GetLayer(UiElementLayer::Popup)->Owner());
  EXPECT_EQ(PlaceTooltip({200, 100}, inPopup), (Vector2Int{150, 380}));
  column->SetActive(false);
  EXPECT_EQ(place({150, 300}, {200, 100}, Auto), (Vector2Int{150, 380}));
  Scene::Find("TownScreen")->SetActive(true);

  // A popup's title above the target sends the tooltip below it, unless nothing else fits.
  ScreenBox({600, 400}, {300, 60})->Owner()->AddComponent<TooltipObstacle>();
  EXPECT_EQ(place({600, 300}, {200, 100}, Auto), (Vector2Int{600, 220}));
  EXPECT_EQ(place({600, 300}, {200, 100}, Top), (Vector2Int{600, 380}));

  const auto hang = [&](float x) {
    const auto found = TooltipUtility::TryGetHorizontalAlignedWorldPosition(
        ScreenBox({}, {300, 100}), ScreenBox({x, 400}, {40, 40}), camera, {50, 10});
    return std::pair(OnScreen(found.value().WorldPosition), found->Alignment);
  };
  EXPECT_EQ(hang(20), std::pair(Vector2Int{150, 320}, Align::Left));
  EXPECT_EQ(hang(500), std::pair(Vector2Int{600, 320}, Align::Left));
  EXPECT_EQ(hang(1100), std::pair(Vector2Int{1000, 320}, Align::Right));
}

// A side stored by its number keeps the meaning that the numbers have always had; the later sides come after them.
TEST_F(PresentersTest, ATooltipSideStoredByNumberKeepsItsMeaning) {
  using enum BoundSnapType;
  const std::vector<std::pair<int, BoundSnapType>> sides{
      {0, Auto}, {1, AutoTopLeftRightBottom}, {2, Top}, {3, Bottom}, {4, Left}, {5, Right}};
  for (const auto& [number, side] : sides)
    EXPECT_EQ(static_cast<BoundSnapType>(Detail::ReadEnum(Json(number), EnumMembers<BoundSnapType>())), side) << number;
}

// A button in the top-right corner with a counter to its left: its tooltip goes below it, slid into the screen, rather
// than over the counter.
TEST_F(PresentersTest, ATooltipInACornerGoesBelowItsTargetClearOfTheCounters) {
  Scene::Find("TownScreen")->SetActive(false);  // Its buttons and counters make way for these.
  const auto button = AddEdge({1240, 680}, {40, 40}, R"({"$type": "InterfaceEdge", "_side": "Top"})");
  AddEdge({1100, 690}, {140, 40}, R"({"$type": "InterfaceEdge", "_side": "Top"})");
  EXPECT_EQ(PlaceTooltip({200, 100}, button), (Vector2Int{1180, 600}));
  // Where nothing slides, nothing fits there.
  EXPECT_EQ(PlaceTooltip({200, 100}, button, BoundSnapType::AutoTopLeftRightBottom), (Vector2Int{-1, -1}));
}

// A counter to the left of a corner button, with a video's marker hung below its right end, where the tooltip below
// the button would stand: it goes a little lower, clear of both. Hung lower still, no side is clear of them, and the
// side that covers the least of them is taken, not the first that fits the bare screen (left, over the counter).
TEST_F(PresentersTest, ATooltipBelowACornerButtonMakesWayForACountersMarker) {
  Scene::Find("TownScreen")->SetActive(false);
  const auto button = AddEdge({1240, 680}, {40, 40}, R"({"$type": "InterfaceEdge", "_side": "Top"})");
  const auto counter = AddEdge({1100, 690}, {140, 40}, R"({"$type": "InterfaceEdge", "_side": "Top"})");
  const auto marker = ScreenBox({1160, 640}, {40, 40});
  marker->Owner()->SetParent(counter->Owner());
  marker->Owner()->AddComponent<Image>();
  EXPECT_EQ(PlaceTooltip({200, 100}, button), (Vector2Int{1180, 562}));

  marker->SetSize(marker->Size() * Vector2{1, 5});
  EXPECT_EQ(PlaceTooltip({200, 100}, button), (Vector2Int{1180, 600}));
}

// A tooltip is placed when it opens; one that is open while the window changes size is placed again, beside its target
// where that now stands.
TEST_F(PresentersTest, AnOpenTooltipIsPlacedAgainWhenTheScreenChangesSize) {
  const auto target = Scene::Find("TownScreen/Settings")->GetRect();
  const auto model = New<SimpleTooltipModel>();
  model->TargetRectTransform = target;
  model->Description = "Music, sounds and language.";
  const auto handler = Await(ShowElementCommand(model, false).Execute());
  RunFor(1s);
  const auto tooltip = handler->View()->GetSceneObject();
  const auto placedFor = [&](Vector2Int size) {
    Screen::SetSize(size);
    Step();
    const Rect onScreen = CameraUtility::UiCamera()->WorldToScreen().ApplyToRect(tooltip->GetRect()->WorldRect());
    EXPECT_TRUE(Screen::Area().Contains(onScreen.Min()) && Screen::Area().Contains(onScreen.Max() - Vector2{1, 1}))
        << size.X << "x" << size.Y;
    const auto expected = TooltipUtility::TryGetAlignedWorldPosition(
        {tooltip->GetRect(), target, CameraUtility::UiCamera(), 8, BoundSnapType::Auto});
    EXPECT_TRUE(expected);
    if (expected) EXPECT_EQ(OnScreen(tooltip->Position()), OnScreen(*expected)) << size.X << "x" << size.Y;
    return OnScreen(tooltip->Position());
  };
  const Vector2Int wide = placedFor({1920, 1080});
  const Vector2Int narrow = placedFor({1024, 768});
  EXPECT_NE(wide, narrow);
  placedFor({1280, 720});
}

// The gap between a tooltip and what it explains is laid out with the interface: on a larger screen it is as much
// wider as the interface is, and on a smaller one narrower.
TEST_F(PresentersTest, ATooltipsGapGrowsAndShrinksWithTheInterface) {
  const auto gapOn = [&](Vector2Int size) {
    Screen::SetSize(size);
    Step();
    const auto camera = CameraUtility::UiCamera();
    const float scale = static_cast<float>(size.Y) / 720;
    const auto target = ScreenBox(Vector2{600, 300} * scale, {40, 40});
    const auto tooltip = ScreenBox({}, {200, 100});
    const auto found = TooltipUtility::TryGetAlignedWorldPosition({tooltip, target, camera, 10, BoundSnapType::Auto});
    if (!found) return -1.0f;
    const Rect targetOnScreen = camera->WorldToScreen().ApplyToRect(target->WorldRect());
    const Rect tooltipOnScreen = camera->WorldToScreen().ApplyToRect(tooltip->WorldRect());
    // Above the target: from its top to the tooltip's foot.
    return camera->WorldToScreenPoint(*found).Y - tooltipOnScreen.Height / 2 - targetOnScreen.Max().Y;
  };
  EXPECT_NEAR(gapOn({1280, 720}), 10, 0.5f);
  EXPECT_NEAR(gapOn({1920, 1080}), 15, 0.5f);
  EXPECT_NEAR(gapOn({960, 540}), 7.5f, 0.5f);
  Screen::SetSize({1280, 720});
}

// The quest notice, out where the tooltip above a seed would stand, sends it below for as long as it shows.
TEST_F(PresentersTest, ATooltipKeepsClearOfANoticeWhileItShows) {
  Scene::Find("TownScreen")->SetActive(false);
  const auto notice = AddEdge({400, 560}, {300, 64}, R"({"$type": "InterfaceEdge", "_side": "Top", "_passing": true})");
  const auto seed = ScreenBox({400, 400}, {40, 40});
  EXPECT_EQ(PlaceTooltip({200, 100}, seed), (Vector2Int{400, 320}));
  notice->Owner()->SetActive(false);
  EXPECT_EQ(PlaceTooltip({200, 100}, seed), (Vector2Int{400, 480}));
}

// Under the corner of a column at the left and a bar along the top, with counts below the target that it must not
// cover, the tooltip above the target slides right off the column and comes down the little that the bar asks, still
// clear of the target.
TEST_F(PresentersTest, ATooltipUnderACornerSlidesOffTheColumnAndDownFromTheBar) {
  Scene::Find("TownScreen")->SetActive(false);
  AddEdge({50, 500}, {100, 200}, R"({"$type": "InterfaceEdge", "_side": "Left"})");
  AddEdge({300, 600}, {600, 30}, R"({"$type": "InterfaceEdge", "_side": "Top"})");
  ScreenBox({150, 400}, {200, 40})->Owner()->AddComponent<TooltipObstacle>();
  EXPECT_EQ(PlaceTooltip({200, 100}, ScreenBox({150, 450}, {40, 40})), (Vector2Int{208, 527}));
}

}  // namespace

}  // namespace Tidewell
