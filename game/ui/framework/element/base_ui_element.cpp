#include "game/ui/framework/element/base_ui_element.h"

#include <algorithm>

#include "base/async/when.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/method_call.h"
#include "engine/scene/rect_transform.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/math/vector_utility.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/pivots/pivot.h"
#include "game/ui/animations/ui_animation.h"
#include "game/ui/framework/behaviours/popup_behaviours.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/element_components.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/framework/service/ui_context.h"
#include "game/ui/targets/mark_target.h"

namespace Tidewell {
namespace {

// How near the rounded corner of its bubble a tail may go.
constexpr float TAIL_INSET = 14;

}  // namespace

void UiElementCore::SetContext(const Ref<IUiContext>& context) { _context = context; }

void UiElementCore::SetAndUpdateModel(const Ref<IUiElementModel>& model) {
  SetModel(model);
  _modelUpdates = model->ModelUpdatedEvent.Subscribe(this, &UiElementCore::OnModelUpdated);
}

void UiElementCore::OnAwake() {
  const auto marks = Owner()->GetComponent<MarkTarget>();
  (marks ? marks : Owner()->AddComponent<MarkTarget>())->AddMark(TypeName());
}

Task<> UiElementCore::ShowSequence(bool isVisible) {
  _canvasGroup = Owner()->GetComponent<CanvasGroup>();
  _animations.clear();
  if (_behaviour) _behaviour->Create();
  co_await OnPreCreateElement();

  if (const auto model = BaseModel()) {
    _modelUpdates = model->ModelUpdatedEvent.Subscribe(this, &UiElementCore::OnModelUpdated);
    model->OnShow.Invoke();
  }
  OnShow();
  co_await SetVisible(false, true);
  co_await InitializeFragments();
  _cancellation = CancellationSource::Linked(Lifetime());
  co_await OnCreateElement();

  CollectAnimations();
  co_await SetVisible(isVisible, !isVisible);
}

Task<> UiElementCore::InitializeFragments() {
  std::vector<Task<>> starts;
  for (const auto& fragment : _uiFragments) starts.push_back(fragment->Initialize());
  return WhenAll(std::move(starts));
}

Task<> UiElementCore::OnCreateElement() {
  const auto model = BaseModel();
  if (model && !model->RootLocationItemUid.empty())
    Message::LocationItem::HidePointer::Publish(model->RootLocationItemUid);
  return {};
}

void UiElementCore::CollectAnimations() {
  _animations = Where(EnumerateComponents<IUIAnimation, IUiElement>(*Owner(), true, true),
                      [](const Ref<IUIAnimation>& animation) { return animation->IsControllable(); });
}

Task<> UiElementCore::HideSequence(bool immediate) {
  SetInteractableInternal(false);
  co_await OnPreDestroyElement();
  LeaveModel();
  _engineEvents.Clear();

  if (immediate) {
    SetAlpha(0);
    OnInvisible();
  } else {
    co_await SetVisibleWithCheck(false, false);
  }

  _animations.clear();
  for (const auto& fragment : _uiFragments) fragment->Release();
  _cancellation.Cancel();
  co_await OnDestroyElement();
  OnHide();
  _canvasGroup = nullptr;
}

void UiElementCore::LeaveModel() {
  _modelUpdates.Reset();
  try {
    if (const auto model = BaseModel()) model->OnHide.Invoke();
  } catch (const std::exception& error) {
    Log::Error("IUiElement.Hide(): Model.OnHide invoke exception!" + DescribeFailure(this, error));
  }
}

void UiElementCore::Hide() { HideElementCommand(BaseModel()).Execute().Forget(); }

Task<> UiElementCore::SetVisibleWithCheck(bool isVisible, bool force) {
  if (_isVisible != isVisible) return SetVisible(isVisible, force);
  SetAlpha(isVisible ? 1 : 0);
  return {};
}

Task<> UiElementCore::SetVisible(bool isVisible, bool force) {
  _isVisible = isVisible;
  OnSetVisible(isVisible, force);
  const bool fades = FadesItself(isVisible);
  if (isVisible) {
    if (!fades) SetAlpha(1);
    co_await UiAnimationExtensions::Show(_animations, force);
  } else {
    co_await UiAnimationExtensions::Hide(_animations, force);
    if (!fades) SetAlpha(0);
  }
  SetInteractableInternal(isVisible);
  isVisible ? OnVisible() : OnInvisible();
}

bool UiElementCore::FadesItself(bool isVisible) const {
  for (const auto& animation : _animations) {
    const auto fade = As<IVisibilityAnimation>(animation);
    if (Alive(fade) && fade->GetSceneObject() == Owner() && (isVisible ? fade->ShowEnabled() : fade->HideEnabled()))
      return true;
  }
  return false;
}

void UiElementCore::SetAlpha(float alpha) {
  if (Alive(_canvasGroup)) _canvasGroup->SetAlpha(alpha);
}

void UiElementCore::SetInteractableInternal(bool interactable) {
  const auto behaviour = As<IUiInteractableBehaviour>(_behaviour);
  _isInteractable = behaviour ? behaviour->GetInteractable(interactable) : interactable;
  UpdateInteractable();
}

void UiElementCore::SetBlockRaycast(bool isBlocked) {
  _raycastIsBlocked = isBlocked;
  UpdateInteractable();
}

void UiElementCore::UpdateInteractable() {
  if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(_isVisible && TakesInput());
}

void UiElementCore::IgnoreBehaviourConditions(bool ignore) {
  if (const auto behaviour = As<NotificationPopupBehaviour>(_behaviour))
    behaviour->SetIgnoreConditions(ignore);
  else
    Log::Warning("Element has no Behaviour with conditions.");
}

void UiElementCore::UpdatePosition(const Ref<ICameraService>& cameraService) {
  const auto model = BaseModel();
  const Ref<IPivot> pivot = model->TryGetPivot ? model->TryGetPivot() : model->Pivot();
  UpdatePosition(*Owner(), pivot, cameraService, model->PivotOffset);
  if (Alive(pivot) && Alive(pivot->RootGameObject()) && !pivot->RootGameObject()->GetRect()) KeepClearOfInterface();
}

// The element is measured as it stands when open, whatever scale its showing has reached. While a part of it would
// show, it is placed as if what it follows stood no further than the screen's edge, wholly on the screen and clear of
// the interface; once all of it would be off the screen, it goes as it is.
void UiElementCore::KeepClearOfInterface() const {
  const auto rect = GetRect();
  const auto canvas = Canvas::Of(*Owner());
  if (!_keepsClearOfInterface || !rect || !canvas) return;
  const auto root = canvas->RootCanvas();
  const float scale = root->ScaleFactor();
  const Vector2 anchor = root->WorldToScreen(Owner()->Position());
  const Rect local = rect->LocalRect();
  const auto around = [&](Vector2 point) {
    return Rect::FromMinMax(point + local.Min() * scale, point + local.Max() * scale);
  };
  const Rect screen = Screen::Area();
  const Vector2 onEdge = GetClamped(anchor, screen);
  const Rect atEdge = around(onEdge);
  const Vector2 intoScreen{std::max(0.0f, screen.X - atEdge.X) - std::max(0.0f, atEdge.Max().X - screen.Max().X),
                           std::max(0.0f, screen.Y - atEdge.Y) - std::max(0.0f, atEdge.Max().Y - screen.Max().Y)};
  const Rect placed = around(onEdge + intoScreen);
  const Vector2 gap = Vector2{InterfaceEdge::CLEARANCE_GAP, InterfaceEdge::CLEARANCE_GAP} * scale;
  const Vector2 shift = around(anchor).Overlaps(screen)
                            ? onEdge + intoScreen - anchor + InterfaceEdge::ClearanceShift(placed, gap)
                            : Vector2{};
  if (const auto tail = Alive(_tail) ? _tail->GetRect() : nullptr) {
    const float room = std::max(0.0f, local.Width / 2 - tail->LocalRect().Width / 2 - TAIL_INSET);
    tail->SetAnchoredPosition({std::clamp(-shift.X / scale, -room, room), tail->AnchoredPosition().Y});
  }
  if (shift == Vector2{}) return;
  const Vector3 moved = root->ScreenToWorld(anchor + shift);
  Owner()->SetPosition({moved.XY(), Owner()->Position().Z});
}

void UiElementCore::UpdatePosition(SceneObject& target, const Ref<IPivot>& pivot,
                                   const Ref<ICameraService>& cameraService, Vector3 offset) {
  if (!Alive(pivot) || !Alive(pivot->RootGameObject())) return;
  const Vector3 position = pivot->WorldPosition() + offset;
  if (pivot->RootGameObject()->GetRect()) return target.SetPosition(position);

  const auto cameras = cameraService ? cameraService->Container() : CameraUtility::GetCameraContainer();
  const Vector3 inUi =
      CameraUtility::GetWorldPositionFromWorldToUi(position, *cameras->WorldCamera(), *cameras->UiCamera());
  target.SetPosition({inUi.XY(), cameras->UiCameraDistance()});
}

void UiElementCore::RegisterElement(const Ref<IUiElement>& element, const Ref<SceneObject>& target) {
  element->GetSceneObject()->SetParent(target, KeepWorldPose::No);
  GetContext()->RegisterElement(element, true, this).Forget();
}

void UiElementCore::UnregisterElement(const Ref<IUiElement>& element) {
  Await(GetContext()->UnregisterElement(element, this, false).WithToken(Session::Token()),
        [element] { DestroyElement(element); });
}

REGISTER_STORED(UiElementCore);
REGISTER_METHOD(UiElementCore, Hide);
REGISTER_STORED(SimpleUiElement);

}  // namespace Tidewell
