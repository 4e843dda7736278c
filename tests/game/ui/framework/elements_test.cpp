#include "base/async/task_source.h"
#include "base/object/live_objects.h"
#include "engine/assets/assets.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "game/core/collections/lists.h"
#include "game/core/messages/input_messages.h"
#include "game/core/processes/base_process.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/pivots/pivot.h"
#include "game/services/localization/language_commands.h"
#include "game/ui/framework/commands/mark_commands.h"
#include "game/ui/framework/presenters/delayed_hide_element_presenter.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_container.h"
#include "game/ui/targets/mark_handler.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/ui_messages.h"
#include "tests/game/ui/framework/probe_element.h"
#include "tools/journey/player.h"

namespace Tidewell {

REGISTER_STORED(ProbeElement);

TEST_F(UiFrameworkTest, APopupRunsItsHooksInOrderAndItsButtonClosesIt) {
  AddPopup("ProbeModel");
  StartGame();
  const auto model = New<ProbeModel>();
  model->OnHide = [] { throw Error("boom"); };
  const auto handler = Await(ShowElementCommand(model, true).Execute());
  RunFor(1s);
  EXPECT_TRUE(IsVeiled());
  EXPECT_TRUE(Await(CheckElementShowedCommand("ProbeElement").Execute()));
  model->UpdateModel();

  Player::Tap("ProbeModel/Close");
  RunFor(1s);
  EXPECT_EQ(model->Calls, "show invisible invisible visible updated invisible hide ");
  EXPECT_EQ(TakeErrors("Model.OnHide invoke exception"), 1);
  EXPECT_EQ(handler->State(), UiElementState::Destroyed);
  EXPECT_FALSE(Scene::Find("ProbeModel") || IsVeiled());
  EXPECT_FALSE(Await(CheckElementShowedCommand("ProbeElement").Execute()));
}

// However the unregistering ends, cut off or failed, the hide is told and the element goes.
TEST_F(UiFrameworkTest, AHideWhoseUnregisteringIsCutOffStillEndsAndSaysSo) {
  AddPopup("ProbeModel");
  StartGame();
  const auto model = New<ProbeModel>();
  const TaskSource<> held;
  model->PreDestroy = held.GetTask();
  const auto handler = Show("ProbeModel", model);
  int hids = 0;
  const Subscription counting = Message::Ui::Element::Hid::Subscribe([&](auto...) { ++hids; });

  const Task<> hide = HideElementCommand(handler).Execute();
  RunFor(1s);
  EXPECT_EQ(hids, 0) << "the hide waits for the element";
  held.Cancel();
  RunFor(1s);
  EXPECT_TRUE(hide.IsDone());
  EXPECT_EQ(hids, 1);
  EXPECT_TRUE(WasLogged("UnregisterElement cancellation."));
  EXPECT_EQ(handler->State(), UiElementState::Destroyed);
  EXPECT_FALSE(Scene::Find("ProbeModel") || IsVeiled());
}

TEST_F(UiFrameworkTest, RequestsShareAnElementByModelOrAsSingletonsByClass) {
  AddPopup("A");
  StartGame();
  const auto model = New<ProbeModel>();
  const auto twin = New<ProbeModel>();
  const auto first = Await(BeginShow("A", model, true));
  EXPECT_EQ(Await(BeginShow("A", model)), first);
  EXPECT_EQ(Await(BeginShow("A", twin, true)), first);
  EXPECT_FALSE(Await(Elements()->HideElement(twin, false)));
  EXPECT_NE(Await(BeginShow("A", twin)), first);

  Await(HideAllPopupsCommand().Execute());
  EXPECT_FALSE(first->IsValidState());
}

TEST_F(UiFrameworkTest, AFailedShowCallsBackAndLeavesNothing) {
  StartGame();
  const auto model = New<ProbeModel>();
  int callbacks = 0;
  const auto handler =
      Await(ShowElementCommand(model, true, {}, UiElementLayer::Default, [&](auto) { ++callbacks; }).Execute());
  EXPECT_EQ(TakeErrors("ProbeModel"), 1);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(handler->State(), UiElementState::Invalid);
  EXPECT_FALSE(Elements()->TryGetHandler(model));
}

TEST_F(UiFrameworkTest, APopupHiddenWhileItIsCreatedLeavesNoVeil) {
  AddPopup("A");
  StartGame();
  // The second outlasts the hide's patience.
  for (const TimeSpan creationTime : {1s, 7s}) {
    const TaskSource<> creation;
    const auto model = New<ProbeModel>();
    model->Creation = creation.GetTask();
    const auto show = BeginShow("A", model);
    RunUntil([&] { return !model->Calls.empty(); });
    const Task<> hide = HideElementCommand(model).Execute();
    RunFor(creationTime);
    creation.Complete();
    RunFor(1s);
    EXPECT_TRUE(show.IsSucceeded() && hide.IsSucceeded());
    EXPECT_EQ(show.Result()->State(), UiElementState::Destroyed);
    EXPECT_FALSE(Elements()->ActiveElement() || IsVeiled() || Scene::Find("PopupLayer/A"));
  }
  EXPECT_TRUE(WasLogged("timeout!"));
}

TEST_F(UiFrameworkTest, TextsFollowTheirKeysAndTheLanguage) {
  SetContent("test/probe.texts", R"({ "probe.count": ["{n} apples", "{n} Äpfel"] })");
  AddPopup("A", R"("$type": "SimplePopupBehaviour")",
           R"({ "name": "Count", "base": "Kit/Text", "key": "probe.count" })");
  StartGame();
  const auto text = Show("A")->View()->GetSceneObject()->Find("Count")->GetComponent<TextTarget>();
  text->AddContextTag({"n", "3"});
  EXPECT_EQ(text->Label()->Text(), "3 apples");
  text->SetLocalizationKey("button.ok");
  EXPECT_EQ(text->Label()->Text(), "OK");
  text->SetLocalizationKey(" ");
  Await(SetLanguageCommand{Language::DE}.Execute());
  EXPECT_EQ(text->Label()->Text(), "3 Äpfel");
}

// A list that fills in frame by frame may add a line while its popup is already on its way out: the line is never
// bound, so nothing of it stays with the handlers once the popup has gone.
TEST_F(UiFrameworkTest, ALineAddedWhileItsPopupLeavesStaysWithNoHandler) {
  AddPopup("ProbeModel");
  SetContent(
      "test/Line.json",
      R"({ "components": [{ "$type": "ProbeElement" }], "children": [{ "name": "Text", "base": "Kit/Text", "key": "button.ok" }] })");
  StartGame();
  const auto model = New<ProbeModel>();
  const TaskSource<> held;
  model->PreDestroy = held.GetTask();
  const auto handler = Show("ProbeModel", model);
  const Task<> hide = HideElementCommand(handler).Execute();
  RunFor(100ms);

  const auto line = Assets::Load<SceneObject>("Line")->Instantiate();
  const auto lineModel = New<ProbeModel>();
  line->GetComponent<ProbeElement>()->SetModel(lineModel);
  handler->View()->GetSceneObject()->GetComponent<ProbeElement>()->RegisterElement(line->GetComponent<ProbeElement>(),
                                                                                   handler->View()->GetSceneObject());
  held.Complete();
  RunFor(1s);
  EXPECT_TRUE(hide.IsDone());
  EXPECT_EQ(lineModel->Calls, "") << "the line is not shown";
  EXPECT_FALSE(Scene::Find("ProbeModel"));

  Await(SetLanguageCommand{Language::DE}.Execute());
  EXPECT_EQ(TakeErrors("Missing target reference"), 0);
}

TEST_F(UiFrameworkTest, NestedElementsHearUpdatesAndTakeTheirMarksAway) {
  AddPopup(
      "A", R"("$type": "SimplePopupBehaviour")",
      R"({ "name": "Inner", "components": [{ "$type": "ProbeElement" }, { "$type": "MarkTarget", "_marks": ["twice", "twice"] }] })");
  StartGame();
  const auto gone = Show("A");
  const auto handler = Show("A");
  Hide(gone);
  const auto inner = handler->View()->GetSceneObject()->Find("Inner")->GetComponent<ProbeElement>();
  EXPECT_EQ(MarkHandler::Current()->TryGetAny("twice")->Element(), inner);

  const auto innerModel = New<ProbeModel>();
  inner->SetAndUpdateModel(innerModel);
  handler->Model()->UpdateModel();
  EXPECT_EQ(innerModel->Calls, "updated ");

  handler->View()->GetContext()->UnregisterElement(inner, handler->View(), true).Forget();
  EXPECT_EQ(MarkHandler::Current()->TryGetAny(std::vector<std::string>{"twice", "ProbeElement"})->Element(),
            handler->View());
}

// A list's items follow their own entries: the parent's update reaches its nested parts, and an item only when the
// list updates that item; the items still go with the parent.
TEST_F(UiFrameworkTest, AListsItemsHearOnlyTheirOwnUpdatesAndGoWithTheirParent) {
  AddPopup("ProbeModel");
  SetContent(
      "test/Line.json",
      R"({ "components": [{ "$type": "ProbeElement" }], "children": [{ "name": "Text", "base": "Kit/Text", "key": "button.ok" }] })");
  StartGame();
  const auto handler = Show("ProbeModel");
  const auto popup = handler->View()->GetSceneObject()->GetComponent<ProbeElement>();
  const auto add = [&](bool asItem) {
    const auto line = Assets::Load<SceneObject>("Line")->Instantiate();
    const auto model = New<ProbeModel>();
    const auto element = line->GetComponent<ProbeElement>();
    element->SetModel(model);
    if (asItem)
      popup->RegisterItem(element, handler->View()->GetSceneObject());
    else
      popup->RegisterElement(element, handler->View()->GetSceneObject());
    return model;
  };
  const auto part = add(false);
  const auto first = add(true);
  const auto second = add(true);
  RunFor(1s);
  for (const auto& model : {part, first, second}) model->Calls.clear();

  handler->Model()->UpdateModel();
  EXPECT_EQ(part->Calls, "updated ");
  EXPECT_EQ(first->Calls, "");
  EXPECT_EQ(second->Calls, "");
  second->UpdateModel();
  EXPECT_EQ(first->Calls, "");
  EXPECT_EQ(second->Calls, "updated ");

  Hide(handler);
  for (const auto& model : {part, first, second}) EXPECT_TRUE(model->Calls.contains("hide")) << model->Calls;
  EXPECT_FALSE(Scene::Find("ProbeModel"));
}

TEST_F(UiFrameworkTest, ABubbleFollowsItsItemAndLeavesWhileThatIsDragged) {
  SetContent(
      "test/B.json",
      R"({ "size": [80, 80], "components": [{ "$type": "ProbeElement", "_rootType": "Bubble", "_defaultLayer": "Bubble" }] })");
  StartGame();
  const auto item = SceneObject::Create("Item");
  const auto model = New<ProbeModel>();
  model->GetPivot = [pivot = item->AddComponent<ElementPivot>()] { return pivot; };
  const auto bubble = Show("B", model)->View()->GetSceneObject();

  const auto expectOverItem = [&] {
    EXPECT_LT(Distance(LocalToScreenPoint(*bubble, {}),
                       CameraUtility::WorldCamera()->WorldToScreenPoint(item->Position()).XY()),
              0.5f)
        << Screen::Width() << "x" << Screen::Height();
  };
  item->SetPosition({1, 2, 0});
  Message::Ui::Layout::Updated::Publish();
  Step();
  expectOverItem();

  // A new size of the window moves the map under the interface, and the bubble goes along in the same frame.
  for (const Vector2Int size : {Vector2Int{1024, 768}, Vector2Int{1920, 1080}, Vector2Int{1280, 720}}) {
    Screen::SetSize(size);
    Step();
    expectOverItem();
  }

  Message::Input::Drag::Begin::Publish(item, 0u, false);
  EXPECT_FALSE(Elements()->TryGetHandler(model));
  Message::Input::Drag::End::Publish(item, 0u, false, nullptr);
  EXPECT_TRUE(Elements()->TryGetHandler(model));
}

namespace {

// The town's buttons and bubbles go, and a column of buttons 100 by 300 pixels stands at the left, centred at 50,350
// of a 720-high screen, for the bubbles under test to make way for.
void ClearTheScreenButForAColumnAtTheLeft() {
  Scene::Find("TownScreen")->SetActive(false);
  for (const auto& shown : Scene::Find("BubbleLayer")->Children()) shown->SetActive(false);
  const auto camera = CameraUtility::UiCamera();
  const float pixel = camera->WorldRect().Height / 720;
  const auto column = SceneObject::CreateRect("Column");
  column->GetRect()->SetSize(Vector2{100, 300} * pixel);
  column->SetPosition(camera->ScreenToWorldPoint({{50, 350}, 1}));
  column->SetParent(Session::Service::Get<IUiService>()->GetLayer(UiElementLayer::Screen)->Owner());
  column->AddComponent<InterfaceEdge>();
}

}  // namespace

// A bubble pushed off a column of buttons at the left onto another bubble goes on the shortest way clear of both, and
// back once the other has gone.
TEST_F(UiFrameworkTest, ABubbleSlidOffTheInterfaceOntoAnotherGoesTheShortestClearWay) {
  SetContent(
      "test/B.json",
      R"({ "size": [100, 100], "components": [{ "$type": "ProbeElement", "_rootType": "Bubble", "_defaultLayer": "Bubble", "_keepsClearOfInterface": true }] })");
  StartGame();
  ClearTheScreenButForAColumnAtTheLeft();

  const auto bubbleAt = [&](Vector2 onScreen) {
    const auto item = SceneObject::Create("Item");
    item->SetPosition(CameraUtility::GetWorldPositionInWorld(onScreen));
    const auto model = New<ProbeModel>();
    model->GetPivot = [pivot = item->AddComponent<ElementPivot>()] { return pivot; };
    return Show("B", model);
  };
  const auto center = [](const Ref<IUiElementHandler>& bubble) {
    const Vector2 point = LocalToScreenPoint(*bubble->View()->GetSceneObject(), {});
    return Vector2Int{RoundToInt(point.X), RoundToInt(point.Y)};
  };
  // Slid off the column, it would stand at 158; up past the other is shorter there than right, and down nearer still.
  for (const auto& [other, placed] :
       {std::pair{Vector2{220, 350}, Vector2Int{158, 458}}, std::pair{Vector2{220, 420}, Vector2Int{158, 312}}}) {
    const auto standing = bubbleAt(other);
    const auto pushed = bubbleAt({80, 350});
    EXPECT_EQ(center(pushed), placed) << other.Y;
    EXPECT_EQ(center(standing), (Vector2Int{RoundToInt(other.X), RoundToInt(other.Y)}));
    Hide(standing);
    EXPECT_EQ(center(pushed), (Vector2Int{158, 350})) << other.Y;
    Hide(pushed);
  }
}

// A part drawn out over a bubble's frame, as the tick in its corner, keeps clear of the buttons with the bubble: pushed
// off the column at the left, a bubble whose tick hangs 20 pixels out at its left stands that much further right.
TEST_F(UiFrameworkTest, APartHangingOutOfABubbleKeepsClearOfTheInterfaceWithIt) {
  SetContent(
      "test/B.json",
      R"({ "size": [100, 100], "components": [{ "$type": "ProbeElement", "_rootType": "Bubble", "_defaultLayer": "Bubble", "_keepsClearOfInterface": true }],
           "children": [{ "name": "Tick", "anchor": "left", "position": [-20, 0], "size": [40, 40], "components": [{ "$type": "Image" }] }] })");
  StartGame();
  ClearTheScreenButForAColumnAtTheLeft();

  const auto item = SceneObject::Create("Item");
  item->SetPosition(CameraUtility::GetWorldPositionInWorld({80, 350}));
  const auto model = New<ProbeModel>();
  model->GetPivot = [pivot = item->AddComponent<ElementPivot>()] { return pivot; };
  const auto pushed = Show("B", model);
  const Vector2 point = LocalToScreenPoint(*pushed->View()->GetSceneObject(), {});
  EXPECT_EQ((Vector2Int{RoundToInt(point.X), RoundToInt(point.Y)}), (Vector2Int{178, 350}));
}

// One that stays where it follows, as a factory's ring of goods or, opened by a tap, its panel once the player moves
// the camera, moves its parts together off the column at the left, the shortest way: its two parts, 40 pixels apart,
// stand right of the column, the item showing between them, and back over its item once that has left the column.
// What it lays out over a point of the map goes with it by its shift, which a camera framing it takes off.
TEST_F(UiFrameworkTest, ABubbleThatStaysSlidesItsPartsOffTheInterface) {
  SetContent(
      "test/Staying.json",
      R"({ "size": [100, 100], "components": [{ "$type": "ProbeElement", "_rootType": "Bubble", "_defaultLayer": "Bubble" }],
           "children": [{ "name": "Left", "position": [-40, 0], "size": [40, 40], "components": [{ "$type": "Image" }] },
                        { "name": "Right", "position": [40, 0], "size": [40, 40], "components": [{ "$type": "Image" }] }] })");
  StartGame();
  ClearTheScreenButForAColumnAtTheLeft();

  for (const bool isOpenedByTap : {false, true}) {
    SCOPED_TRACE(isOpenedByTap ? "opened by a tap" : "shown by itself");
    const auto item = SceneObject::Create("Item");
    const auto model = New<ProbeModel>();
    model->GetPivot = [pivot = item->AddComponent<ElementPivot>()] { return pivot; };
    model->IsOpenedByTap = isOpenedByTap;
    const auto placeAt = [&](Vector2 onScreen) {
      item->SetPosition(CameraUtility::GetWorldPositionInWorld(onScreen));
      Message::Ui::Layout::Updated::Publish();
      RunFor(1s);
    };
    placeAt({80, 350});
    const auto staying = Show("Staying", model);
    const auto core = As<UiElementCore>(staying->View());
    const auto at = [&] {
      const Vector2 point = LocalToScreenPoint(*core->Owner(), {});
      return Vector2Int{RoundToInt(point.X), RoundToInt(point.Y)};
    };
    const auto shifted = [&] {
      const Vector2 point = LocalToScreenPoint(*core->Owner(), {}) -
                            CameraUtility::GetScreenPositionInUi(core->Owner()->Position() - core->Shifted());
      return Vector2Int{RoundToInt(point.X), RoundToInt(point.Y)};
    };
    if (isOpenedByTap) {
      // As it opens, the camera brings its frame, as it stands over the item, the gap right of the column: the item at
      // 158. It stands there, its left part 10 pixels short of clear, until the player moves the camera.
      EXPECT_EQ(at(), (Vector2Int{158, 350}));
      EXPECT_EQ(core->Shifted(), Vector3{});
      Message::Input::Scroll::Begin::Publish();
      placeAt({80, 350});
    }
    // Its left part, from 20 to 60 pixels, goes the gap right of the column's 100, and so it does from further under
    // it.
    EXPECT_EQ(at(), (Vector2Int{168, 350}));
    EXPECT_EQ(shifted(), (Vector2Int{88, 0}));
    EXPECT_TRUE(core->IsOnShow());
    placeAt({30, 350});
    EXPECT_EQ(at(), (Vector2Int{168, 350}));
    EXPECT_TRUE(core->IsOnShow());
    placeAt({700, 350});
    EXPECT_EQ(at(), (Vector2Int{700, 350}));
    EXPECT_EQ(core->Shifted(), Vector3{});
    EXPECT_TRUE(core->IsOnShow());
    Hide(staying);
    RunFor(1s);
  }
}

// A bubble that comes or goes moves only those on the screen that make way for it or for each other: the others stand
// where they stood, and all stand where a placing of every one of them puts them. An item that moves without a word
// shows which were placed again.
TEST_F(UiFrameworkTest, ABubbleThatComesOrGoesPlacesAgainOnlyThoseOnTheScreen) {
  SetContent(
      "test/B.json",
      R"({ "size": [100, 100], "components": [{ "$type": "ProbeElement", "_rootType": "Bubble", "_defaultLayer": "Bubble", "_keepsClearOfInterface": true }] })");
  SetContent(
      "test/Staying.json",
      R"({ "size": [100, 100], "components": [{ "$type": "ProbeElement", "_rootType": "Bubble", "_defaultLayer": "Bubble" }] })");
  StartGame();
  ClearTheScreenButForAColumnAtTheLeft();

  std::vector<Ref<SceneObject>> items;
  const auto bubbleAt = [&](const std::string& address, Vector2 onScreen) {
    const auto item = SceneObject::Create("Item");
    item->SetPosition(CameraUtility::GetWorldPositionInWorld(onScreen));
    items.push_back(item);
    const auto model = New<ProbeModel>();
    model->GetPivot = [pivot = item->AddComponent<ElementPivot>()] { return pivot; };
    return Show(address, model);
  };
  const auto center = [](const Ref<IUiElementHandler>& bubble) {
    const Vector2 point = LocalToScreenPoint(*bubble->View()->GetSceneObject(), {});
    return Vector2Int{RoundToInt(point.X), RoundToInt(point.Y)};
  };
  const auto placeAll = [this] {
    Message::Ui::Layout::Updated::Publish();
    RunFor(1s);
  };
  const auto standing = bubbleAt("B", {220, 350});
  const auto away = bubbleAt("B", {-400, 350});
  const auto stayingAway = bubbleAt("Staying", {1700, 350});
  const Vector2Int awayAt = center(away);
  const Vector2Int stayingAwayAt = center(stayingAway);
  items[1]->SetPosition(CameraUtility::GetWorldPositionInWorld({700, 150}));
  items[2]->SetPosition(CameraUtility::GetWorldPositionInWorld({1000, 150}));

  const auto pushed = bubbleAt("B", {80, 350});
  EXPECT_EQ(center(pushed), (Vector2Int{158, 458}));
  EXPECT_EQ(center(away), awayAt);
  EXPECT_EQ(center(stayingAway), stayingAwayAt);
  placeAll();
  EXPECT_EQ(center(pushed), (Vector2Int{158, 458}));
  EXPECT_EQ(center(standing), (Vector2Int{220, 350}));
  EXPECT_EQ(center(away), (Vector2Int{700, 150}));
  EXPECT_EQ(center(stayingAway), (Vector2Int{1000, 150}));

  // Now on the screen, they are placed again with the others when one goes.
  items[1]->SetPosition(CameraUtility::GetWorldPositionInWorld({700, 600}));
  items[2]->SetPosition(CameraUtility::GetWorldPositionInWorld({1000, 600}));
  Hide(standing);
  const std::vector<Vector2Int> afterHide = {center(pushed), center(away), center(stayingAway)};
  EXPECT_EQ(afterHide, (std::vector<Vector2Int>{{158, 350}, {700, 600}, {1000, 600}}));
  placeAll();
  EXPECT_EQ((std::vector<Vector2Int>{center(pushed), center(away), center(stayingAway)}), afterHide);
}

// A bubble that the player works in, as one that a tap opened, holds its place while it stays open: a notice that comes
// over it later moves it no more, while one that showed by itself slides off the notice, and another that opens onto it
// makes way for it. A pan places it anew, off the notice.
TEST_F(UiFrameworkTest, ABubbleThePlayerWorksInHoldsItsPlaceUntilAPan) {
  SetContent(
      "test/B.json",
      R"({ "size": [100, 100], "components": [{ "$type": "ProbeElement", "_rootType": "Bubble", "_defaultLayer": "Bubble", "_keepsClearOfInterface": true }] })");
  SetContent("test/Notice.json",
             R"({ "size": [1, 1], "components": [{ "$type": "InterfaceEdge", "_side": "Top", "_passing": true }] })");
  StartGame();
  Scene::Find("TownScreen")->SetActive(false);
  for (const auto& shown : Scene::Find("BubbleLayer")->Children()) shown->SetActive(false);
  const auto camera = CameraUtility::UiCamera();
  const float pixel = camera->WorldRect().Height / 720;
  const auto notice = Assets::Load<SceneObject>("Notice")->Instantiate();
  notice->GetRect()->SetSize(Vector2{600, 100} * pixel);
  notice->SetPosition(camera->ScreenToWorldPoint({{400, 450}, 1}));
  notice->SetActive(false);
  notice->SetParent(Session::Service::Get<IUiService>()->GetLayer(UiElementLayer::Screen)->Owner());
  Step();

  std::vector<Ref<SceneObject>> items;
  const auto bubbleAt = [&](Vector2 onScreen, bool isOpenedByTap) {
    const auto item = SceneObject::Create("Item");
    item->SetPosition(CameraUtility::GetWorldPositionInWorld(onScreen));
    items.push_back(item);
    const auto model = New<ProbeModel>();
    model->GetPivot = [pivot = item->AddComponent<ElementPivot>()] { return pivot; };
    model->IsOpenedByTap = isOpenedByTap;
    return Show("B", model);
  };
  const auto center = [](const Ref<IUiElementHandler>& bubble) {
    const Vector2 point = LocalToScreenPoint(*bubble->View()->GetSceneObject(), {});
    return Vector2Int{RoundToInt(point.X), RoundToInt(point.Y)};
  };
  const auto opened = bubbleAt({250, 450}, true);
  const auto byItself = bubbleAt({550, 450}, false);
  EXPECT_EQ(center(opened), (Vector2Int{250, 450}));
  EXPECT_EQ(center(byItself), (Vector2Int{550, 450}));

  notice->SetActive(true);
  RunFor(1s);
  EXPECT_EQ(center(opened), (Vector2Int{250, 450}));
  EXPECT_NE(center(byItself), (Vector2Int{550, 450}));

  const auto later = bubbleAt({300, 380}, true);
  EXPECT_EQ(center(opened), (Vector2Int{250, 450}));
  EXPECT_NE(center(later), (Vector2Int{300, 380}));
  Hide(later);

  // The item moves under it, as in a pan: it slides off the notice as a new one would.
  items.front()->SetPosition(CameraUtility::GetWorldPositionInWorld({260, 450}));
  Message::Ui::Layout::Updated::Publish();
  RunFor(1s);
  EXPECT_NE(center(opened).Y, 450);
  Hide(opened);
  Hide(byItself);
}

TEST_F(UiFrameworkTest, AStrayReleaseDoesNotShiftLaterClicks) {
  AddPopup("A");
  StartGame();
  Show("A");
  int clicks = 0;
  const auto counting = Message::Input::Click::Subscribe([&] { ++clicks; });
  Input::FeedPointerMove(0, {640, 360});
  Step();
  Input::OnPointerButton().Invoke(0, false);
  for (const bool isPressed : {true, false}) {
    Input::FeedPointerButton(0, isPressed);
    Step(2);
    EXPECT_EQ(clicks, isPressed ? 0 : 1);
  }
}

TEST_F(UiFrameworkTest, ADelayedHidePresenterHidesItsElementAndSaysSo) {
  AddPopup("ProbeModel");
  StartGame();
  const auto presenter = New<DelayedHideElementPresenter>(New<ProbeModel>(), 2s);
  int hides = 0;
  const auto counting = presenter->UiElementHidedEvent.Subscribe([&] { ++hides; });
  presenter->ShowTarget();
  RunFor(1500ms);
  EXPECT_TRUE(presenter->IsVisible());
  RunFor(1500ms);
  EXPECT_EQ(hides, 1);
  presenter->Dispose();
  presenter->ShowTarget();
  EXPECT_FALSE(presenter->IsVisible());
}

TEST_F(UiFrameworkTest, ReleasingALayerEmptiesOnlyThatLayer) {
  AddPopup("A");
  SetContent("test/B.json",
             R"({ "size": [80, 80], "components": [{ "$type": "ProbeElement", "_defaultLayer": "Bubble" }] })");
  StartGame();
  AddAsset("Empty.json", R"({ "$type": "ReleaseUiLayersProcess", "_uiElementLayers": ["Popup"] })");
  const auto popup = Show("A");
  const auto bubble = Show("B");
  Await(Assets::Load<IProcess>("Empty")->Execute(nullptr));
  EXPECT_EQ(popup->State(), UiElementState::Destroyed);
  EXPECT_EQ(bubble->State(), UiElementState::Visible);
}

// A popup still being made when a trip empties its layer is never shown there, and leaves nothing behind: the place
// it was asked for has gone.
TEST_F(UiFrameworkTest, APopupStillBeingMadeWhenItsLayerIsEmptiedIsNeverShown) {
  AddPopup("A");
  StartGame();
  AddAsset("Empty.json", R"({ "$type": "ReleaseUiLayersProcess", "_uiElementLayers": ["Popup"] })");
  const TaskSource<> creation;
  const auto model = New<ProbeModel>();
  model->Creation = creation.GetTask();
  int shown = 0;
  const auto hearing = Message::Ui::Element::Shown::Subscribe([&](const Message::Ui::Element::Shown& message) {
    if (message.ElementModel == model) ++shown;
  });
  const auto show = BeginShow("A", model);
  RunUntil([&] { return Elements()->TryGetHandler(model)->View() != nullptr; });
  const Task<> release = Assets::Load<IProcess>("Empty")->Execute(nullptr);
  Step(3);
  creation.Complete();
  Await(release);
  RunFor(2s);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(model->Calls.find(" visible"), std::string::npos) << model->Calls;
  EXPECT_FALSE(Elements()->TryGetHandler(model) || Elements()->ActiveElement() || IsVeiled() ||
               Scene::Find("PopupLayer/A"));
  // What is asked for after the emptying shows as ever.
  EXPECT_EQ(Show("A")->State(), UiElementState::Visible);
}

// An element open at a session's end runs nothing of its closing once that session's services have gone: its end
// waits on the frame loop under the session's token, which the end of the release cancels.
TEST_F(UiFrameworkTest, AnElementOpenAtTheSessionsEndRunsNoClosingAfterItsServicesHaveGone) {
  AddPopup("A");
  StartGame();
  const auto model = New<ProbeModel>();
  const auto ui = Session::Service::Get<IUiService>();
  int lateClosings = 0;
  model->Closed = [&] {
    if (Session::Service::TryGet<IUiService>() != ui) ++lateClosings;
  };
  Show("A", model);
  ReloadGame();
  RunFor(10s);
  EXPECT_EQ(lateClosings, 0);
  EXPECT_FALSE(Session::Service::Get<IUiService>()->TryGetElementHandler(model));
}

TEST_F(UiFrameworkTest, AReloadWithPopupsOpenLeavesNothingBehind) {
  AddPopup("A");
  StartGame();
  const auto reloadAmidPopups = [&] {
    Show("A");
    BeginShow("A", New<ProbeModel>()).Forget();
    Step(3);
    Engine::Current().GetRandom() = Random(1);  // The number of gulls is left to chance.
    ReloadGame();
    RunFor(1s);
    return LiveObjects();
  };
  const auto before = reloadAmidPopups();
  EXPECT_EQ(reloadAmidPopups(), before);
  EXPECT_FALSE(before.contains("ProbeModel") || IsVeiled());
}

// Nothing stands over a veil but what belongs above it. A tooltip that names no part of its own, as the hint of a
// price's second tap, goes when a popup with a veil comes up over it, whether it stood on the screen or over a popup
// beneath; one that comes while its popup stands stays there, also when a popup without a veil comes over them, and
// so does one that comes over the popup to which the veil has come back.
TEST_F(UiFrameworkTest, ATooltipThatNamesNoPartGoesUnderAVeilThatComesOverIt) {
  AddPopup("A");
  AddPopup("Bare", R"("$type": "SimplePopupBehaviour", "_hasVeil": false)");
  StartGame();
  using Popups = IUiPopupsQueue::Handlers;
  std::vector<Ref<SimpleTooltipPresenter<InfoTooltipModel>>> hints;
  const auto hint = [&] {
    const auto tooltip = New<InfoTooltipModel>();
    tooltip->DescriptionString = "Tap again";
    hints.push_back(New<SimpleTooltipPresenter<InfoTooltipModel>>(tooltip));
    hints.back()->ShowTarget();
    RunFor(1s);
    return tooltip;
  };
  const auto stands = [](const Ref<InfoTooltipModel>& tooltip) {
    const auto handler = Elements()->TryGetHandler(tooltip);
    return handler && handler->IsValidState();
  };

  const auto onTheScreen = hint();
  ASSERT_TRUE(stands(onTheScreen));
  const auto first = Show("A");
  ASSERT_TRUE(IsVeiled());
  EXPECT_FALSE(stands(onTheScreen)) << "the screen's hint under the veil";

  const auto overFirst = hint();
  const auto bare = Show("Bare");
  EXPECT_TRUE(stands(overFirst)) << "a popup without a veil came over it";
  Hide(bare);
  const auto second = Show("A", New<ProbeModel>());
  EXPECT_FALSE(stands(overFirst)) << "the first popup's hint under the second's veil";

  Hide(second);
  ASSERT_EQ(Visible(), Popups{first});
  const auto overFirstAgain = hint();
  RunFor(1s);
  EXPECT_TRUE(stands(overFirstAgain));
}

// A popup whose closing never ends holds the trip up for five seconds in each of the two waits, and is said to.
TEST_F(UiFrameworkTest, APopupThatNeverClosesHoldsUpAnEmptiedLayerForTwiceFiveSeconds) {
  AddPopup("A");
  StartGame();
  AddAsset("Empty.json", R"({ "$type": "ReleaseUiLayersProcess", "_uiElementLayers": ["Popup"] })");
  const auto model = New<ProbeModel>();
  const TaskSource<> held;
  model->PreDestroy = held.GetTask();
  Show("A", model);
  const Task<> release = Assets::Load<IProcess>("Empty")->Execute(nullptr);
  RunFor(std::chrono::milliseconds(9900));
  EXPECT_FALSE(release.IsDone());
  RunFor(std::chrono::milliseconds(200));
  EXPECT_TRUE(release.IsDone());
  EXPECT_EQ(TakeErrors("[ReleaseUiLayersProcess] Hide ui elements timeout '5'!"), 1);
  EXPECT_EQ(TakeErrors("[ReleaseUiLayersProcess] Hide pending ui elements timeout '5'!"), 1);
}

}  // namespace Tidewell
