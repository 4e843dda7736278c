#include "game/narrative/pointers/base_pointer_module.h"

#include <algorithm>

#include "base/async/when.h"
#include "base/text/format.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_focus_handler.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/pivots/safe_pivot_wrappers.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/narrative/pointers/pointer_models.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

bool IsGone(const Ref<IPivot>& pivot) {
  if (!pivot) return true;
  const auto component = As<Component>(pivot);
  return component ? !Alive(component) : false;
}

// The player is shown where to look: the item that an arrow points at, and an arrow that stands on the map over it,
// come into the part of the screen that the buttons and counters leave free, where they do not stand there already.
// An arrow over the item's bubble goes with the bubble, which keeps clear of the buttons itself: the item comes with
// the room over it where the bubble stands, so that the bubble stands there and not aside. An item that takes no taps
// of its own, as a photo spot whose bubble takes them, is brought by the point where it stands. While the camera is
// on its way, as to what a lens or a lesson shows or to an arrow that came just before, it is left to go there; and an
// arrow that comes with the map, before the player has touched it, as the gift boat's at each load, leaves the map as
// it opened.
bool IsMapTouched() {
  const auto container = CameraUtility::GetCameraContainer();
  const auto controller = container ? container->GetCameraController() : nullptr;
  return controller && controller->IsTouchedSinceOpened();
}

void BringIntoSight(const IView& view, const IPivot& pivot, const Ref<IUiElementHandler>& arrow) {
  const auto container = CameraUtility::GetCameraContainer();
  const auto controller = container ? container->GetCameraController() : nullptr;
  if (!controller || controller->IsUpdating() || !controller->IsTouchedSinceOpened()) return;
  const auto object = view.GameObject();
  if (!object) return;
  const Rect item = TapOutline(view).value_or(Rect::Around(object->Position().XY(), {}));
  std::optional<Rect> world = item;
  std::vector<Rect> parts;
  const auto add = [&](const Rect& rect) { world = world->Union(rect); };
  const Ref<Camera> camera = CameraUtility::WorldCamera();
  const auto element = arrow ? arrow->View() : nullptr;
  const auto rect = element ? element->ScreenRect() : nullptr;
  const Ref<SceneObject> root = pivot.RootGameObject();
  const bool isOnMap = root && root->IsChildOf(*view.GameObject());
  if (camera && rect && isOnMap && camera->PixelRect().Height > 0) {
    const float unitsPerLayout = InterfaceEdge::LayoutScale() * camera->WorldRect().Height / camera->PixelRect().Height;
    const Rect local = rect->LocalRect();
    const Vector2 at = pivot.WorldPosition().XY();
    add(Rect::FromMinMax(at + local.Min() * unitsPerLayout, at + local.Max() * unitsPerLayout));
  } else if (const auto bubble =
                 root && !isOnMap ? root->GetComponentInParent<IUiElement>(Inactive::Include) : nullptr) {
    if (const auto room = UnslidOnMap(*bubble)) {
      parts = {item, *room};
      add(*room);
    }
  }
  Message::Camera::Position::FocusToRect::Publish(
      {.WorldRect = *world, .SkipIfCameraBusy = true, .Parts = std::move(parts)});
}

// An arrow over a bubble that waits out of sight, its item under the buttons with nothing of it in sight, points at
// nothing the player sees: the item comes into view with its bubble, as when a lens or a lesson brought the item near
// and the camera has come to rest, or a button that came just after, as the offers' column, covered it there. Only in
// the arrow's first seconds, while the camera stays where it first rested after the arrow came, the player has not
// touched the map and nothing else has asked the camera to show something, and once: a player who pans away, or who
// is shown something else, is not followed.
Task<> ShowWaitingBubble(Ref<IView> view, Ref<IPivot> pivot, Ref<IUiElementHandler> arrow) {
  const Ref<SceneObject> root = pivot->RootGameObject();
  if (!root || !Alive(view) || !arrow || root->IsChildOf(*view->GameObject())) co_return;
  const auto bubble = root->GetComponentInParent<UiElementCore>(Inactive::Include);
  const auto container = CameraUtility::GetCameraContainer();
  const auto controller = container ? container->GetCameraController() : nullptr;
  const auto camera = controller ? controller->GetCamera() : nullptr;
  if (!bubble || !camera) co_return;
  // The player touched the map, or the camera was asked to show something else.
  const auto touched = std::make_shared<bool>(false);
  const Subscription touches =
      Message::Input::PointerDown::Subscribe([touched](const Message::Input::PointerDown& down) {
        if (!down.PointedElement) *touched = true;
      });
  const Subscription rects = Message::Camera::Position::FocusToRect::Subscribe(
      [touched](const Message::Camera::Position::FocusToRect&) { *touched = true; });
  const Subscription positions = Message::Camera::Position::FocusToPosition::Subscribe(
      [touched](const Message::Camera::Position::FocusToPosition&) { *touched = true; });
  // What makes it wait comes with the arrow or just after it, as the buttons of a town that has just opened.
  constexpr TimeSpan MAX_WAIT = 10s;
  const TimeSpan deadline = Time::GameTime() + MAX_WAIT;
  const auto over = [touched, bubble, view, deadline] {
    return *touched || !Alive(bubble) || !Alive(view) || Time::GameTime() >= deadline;
  };
  co_await WaitUntil([over, controller] { return over() || !controller->IsUpdating(); }, Session::Token());
  const Vector3 rest = camera->Owner()->Position();
  const auto moved = [camera, rest] { return (camera->Owner()->Position() - rest).Length() > 1e-3f; };
  // The bubble has shown and been placed there, and waits, while the arrow stands, not waiting for its turn behind
  // another.
  const auto waits = [bubble, arrow] {
    return arrow->IsVisible() && bubble->IsVisible() && bubble->HasOpened() && !bubble->IsOnShow();
  };
  co_await WaitUntil([over, moved, waits] { return over() || moved() || waits(); }, Session::Token());
  if (over() || moved()) co_return;
  // Placed once more for the frame in which it began to wait.
  co_await NextFrame(Session::Token());
  if (over() || moved() || !waits()) co_return;
  const std::optional<Rect> item = TapOutline(*view);
  if (!item) co_return;
  std::vector<Rect> parts{*item};
  Rect whole = *item;
  if (const auto room = UnslidOnMap(*bubble)) {
    parts.push_back(*room);
    whole = whole.Union(*room);
  }
  Message::Camera::Position::FocusToRect::Publish({.WorldRect = whole, .Parts = std::move(parts)});
}

template <class TModel>
Ref<TModel> ModelOver(const std::string& alias, const SafePivotWrapper& wrapper) {
  const auto model = New<TModel>();
  model->Alias = alias;
  model->GetPivot = [wrapper] { return wrapper.GetPivot(); };
  model->TryGetPivot = [wrapper] { return wrapper.TryGetPivot(); };
  return model;
}

}  // namespace

Task<> BasePointerModule::StandAsLensArrow(TimeSpan least, CancellationToken token, PressTest followsTheWay) {
  const AskedWayShown standing;
  const auto pressed = std::make_shared<bool>(false);
  const Subscription presses = Message::Input::PointerDown::Subscribe(
      [pressed, followsTheWay = std::move(followsTheWay)](const Message::Input::PointerDown& down) {
        if (!followsTheWay || !followsTheWay(down.PointedElement)) *pressed = true;
      });
  co_await Delay(least, token);
  co_await WaitUntil([pressed] { return *pressed; }, token);
}

Task<> BasePointerModule::ShowModel(const std::string& pointerAlias, const Ref<IUiElementModel>& pointerModel) {
  Task<> hide = HideElementByAliasCommand(pointerAlias).Execute();
  Task<> show = [](this auto, Ref<IUiElementModel> model) -> Task<> {
    co_await ShowElementCommand(model, false).Execute();
  }(pointerModel);
  return WhenAll({std::move(hide), std::move(show)});
}

Task<> BasePointerModule::ShowPointer(const Ref<ILocationItem>& locationItem, const std::string& pivotId,
                                      const std::string& pointerAlias) {
  const auto state = locationItem ? locationItem->ActiveState() : nullptr;
  const auto view = state ? state->View() : nullptr;
  if (!view || !Alive(view->GameObject())) {
    Log::Error(Format("{0} ({1} for location item): View is invalid, pivotId={2}, alias={3}, item={4}|{5}",
                      "BasePointerModule", "ShowPointer", pivotId, pointerAlias,
                      locationItem ? locationItem->Uid() : std::string(), state ? state->TypeName() : std::string()));
    return {};
  }
  const std::string alias = pointerAlias.empty() ? "Pointer" : pointerAlias;
  const SafeViewPivotWrapper wrapper(view, PivotType::Pointer,
                                     "ILocationItem " + locationItem->Uid() + " and alias " + alias, pivotId);
  const auto model = New<PointerModel>();
  model->Alias = alias;
  model->GetPivot = [wrapper] { return wrapper.GetPivot(); };
  model->TryGetPivot = [wrapper] { return wrapper.TryGetPivot(); };
  Task<> hide = HideElementByAliasCommand(alias).Execute();
  Task<> show = [](this auto, Ref<PointerModel> model, Ref<IView> view) -> Task<> {
    const Ref<IUiElementHandler> arrow = co_await ShowElementCommand(model, false).Execute();
    // One that comes with a popup over a map that the player has touched, as a quest that a level starts, is brought
    // into sight once the popup has closed and its turn has come, if it still stands then: not unseen beneath the
    // popup, nor left off the screen when the arrow that it waited behind goes, as the lens's at the pier does once
    // its order is filled.
    if (IsPopupOpenOrDue() && IsMapTouched()) {
      co_await WaitUntil(
          [arrow] {
            if (IsPopupOpenOrDue() || (arrow && arrow->State() == UiElementState::Invisible)) return false;
            const auto container = CameraUtility::GetCameraContainer();
            const auto controller = container ? container->GetCameraController() : nullptr;
            return !controller || !controller->IsUpdating();
          },
          Session::Token());
      if (!arrow || arrow->State() != UiElementState::Visible) co_return;
    }
    const Ref<IPivot> pivot = model->TryGetPivot();
    if (!Alive(view) || !pivot) co_return;
    BringIntoSight(*view, *pivot, arrow);
    ShowWaitingBubble(view, pivot, arrow).Forget();
  }(model, view);
  return WhenAll({std::move(hide), std::move(show)});
}

// An element nested in another (the shop button in the town's screen, a cell in a popup) has no layer of its own: its
// pointer stands on the layer of the element that holds it, where it is seen.
UiElementLayer BasePointerModule::LayerOf(const Ref<IUiElement>& element) {
  UiElementLayer layer = element->Layer();
  for (auto object = element->GetSceneObject(); layer == UiElementLayer::Default && object; object = object->Parent())
    if (const auto holder = object->GetComponent<IUiElement>()) layer = holder->Layer();
  return layer;
}

Ref<ElementPivot> BasePointerModule::FindPivot(const Ref<IUiElement>& uiElement, PivotType pivotType) {
  const auto object = uiElement ? uiElement->GetSceneObject() : nullptr;
  if (object)
    for (const auto& pivot : object->GetComponentsInChildren<ElementPivot>())
      if (pivot->GetPivotType() == pivotType) return pivot;
  return nullptr;
}

Task<> BasePointerModule::ShowPointer(const Ref<IUiElement>& uiElement, PivotType pivotType,
                                      const std::string& pointerAlias, const std::string& label) {
  const Ref<ElementPivot> found = FindPivot(uiElement, pivotType);
  const auto object = uiElement ? uiElement->GetSceneObject() : nullptr;
  if (!Alive(found)) {
    Log::Error("BasePointerModule (ShowPointer for ui element): pivot is invalid, alias=" + pointerAlias +
               ", label=" + label + ", gameObject=" + (object ? object->Name() : std::string()));
    return {};
  }
  const SafePivotWrapper wrapper(found,
                                 "IUiElement with label '" + label + "' and pointer alias '" + pointerAlias + "'");
  const auto model = ModelOver<UiPointerModel>(pointerAlias, wrapper);
  model->Layer = LayerOf(uiElement);
  return ShowModel(pointerAlias, model);
}

Task<> BasePointerModule::ShowPointer(const Ref<IPivot>& pivot, const std::string& pointerAlias) {
  if (IsGone(pivot)) {
    Log::Error("BasePointerModule (ShowPointer for pivot): pivot is invalid, alias=" + pointerAlias);
    return {};
  }
  const SafePivotWrapper wrapper(pivot, "IPivot with pointer alias '" + pointerAlias + "'");
  return ShowModel(pointerAlias, ModelOver<PointerModel>(pointerAlias, wrapper));
}

Task<> BasePointerModule::ShowUiPointer(const Ref<IPivot>& pivot, const std::string& pointerAlias,
                                        UiElementLayer layer) {
  const std::string layerName = EnumName(layer);
  if (IsGone(pivot)) {
    Log::Error(Format("{0} {1}: pivot is invalid, alias={2}, layer={3}", "BasePointerModule", "ShowUiPointer",
                      pointerAlias, layerName));
    return {};
  }
  const SafePivotWrapper wrapper(
      pivot, Format("{0} with pointer alias '{1}' and layer {2}", "IPivot", pointerAlias, layerName));
  const auto model = ModelOver<UiPointerModel>(pointerAlias, wrapper);
  model->Layer = layer;
  return ShowModel(pointerAlias, model);
}

Task<> BaseMenuPointerModule::OnInitialize() {
  co_await BasePointerModule::OnInitialize();
  _disposables += Message::Ui::Element::Shown::Subscribe(this, &BaseMenuPointerModule::OnElementShown, 0);
  _disposables += Message::Ui::Element::Hid::Subscribe(this, &BaseMenuPointerModule::OnElementHid, 0);
}

void BaseMenuPointerModule::OnRelease() { Stop(); }

void BaseMenuPointerModule::Stop() {
  _disposables.Clear();
  HidePointers();
}

void BaseMenuPointerModule::ShowPointer(const std::string& actionName, const Ref<IPivot>& pivot, UiElementLayer layer) {
  Pointers.push_back(actionName);
  ShowUiPointer(pivot, actionName, layer).Forget();
}

void BaseMenuPointerModule::HidePointer(const std::string& actionName) {
  HideElementByAliasCommand(actionName).Execute().Forget();
  if (const auto found = std::ranges::find(Pointers, actionName); found != Pointers.end()) Pointers.erase(found);
}

void BaseMenuPointerModule::HidePointers() {
  const std::vector<std::string> shown = Pointers;
  for (const auto& alias : shown) HidePointer(alias);
}

}  // namespace Tidewell
