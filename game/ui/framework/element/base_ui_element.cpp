/*
 * Runs the life of an element on its scene object. ShowSequence prepares it out of sight, builds
 * its content through the virtual hooks and then reveals it; HideSequence cuts it off from input
 * and from its model before it fades and is torn down. SetVisible makes the animated change
 * between the two states. Visibility, reach, interactability and the raycast block are separate
 * flags, which UpdateInteractable combines for a canvas group held only from show to hide.
 */
#include "game/ui/framework/element/base_ui_element.h"

#include "base/async/when.h"
#include "engine/canvas/canvas_group.h"
#include "engine/scene/method_call.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location/camera/camera_focus_handler.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/ui/animations/ui_animation.h"
#include "game/ui/framework/behaviours/popup_behaviours.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/element_components.h"
#include "game/ui/framework/service/ui_context.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/mark_target.h"

namespace Tidewell {

void UiElementCore::SetContext(const Ref<IUiContext>& context) { _context = context; }

// Swaps the model of an element and follows its updates. OnModelUpdated is not called here, nor
// are the OnShow and OnHide of either model. The model must not be null.
void UiElementCore::SetAndUpdateModel(const Ref<IUiElementModel>& model) {
  SetModel(model);
  _modelUpdates = model->ModelUpdatedEvent.Subscribe(this, &UiElementCore::OnModelUpdated);
}

void UiElementCore::OnAwake() {
  const auto marks = Owner()->GetComponent<MarkTarget>();
  (marks ? marks : Owner()->AddComponent<MarkTarget>())->AddMark(TypeName());
}

// A bubble that a tap opened, as its template or the show says, is brought into view: by its template's own focus
// target, or else as a whole once it stands open.
bool UiElementCore::OpensByTap() const {
  const auto shown = BaseModel();
  return Owner()->GetComponent<CameraFocusTarget>() != nullptr ||
         (_rootType == UiElementRootType::Bubble && shown && shown->IsOpenedByTap);
}

Task<> UiElementCore::ShowSequence(bool isVisible) {
  _canvasGroup = Owner()->GetComponent<CanvasGroup>();
  _isOpenedByTap = OpensByTap();
  _standsFramed = _isOpenedByTap && !_keepsClearOfInterface;
  if (_standsFramed) {
    // Whichever of the three gestures comes first ends the framing; the subscriptions themselves
    // last until the hide clears _engineEvents.
    const auto slides = [this] { _standsFramed = false; };
    _engineEvents += Message::Input::Scroll::Begin::Subscribe(this, slides);
    _engineEvents += Message::Input::Zoom::Begin::Subscribe(this, slides);
    _engineEvents += Message::Input::DragScroll::Update::Subscribe(this, slides);
  }
  // An element can be shown again, so what its last placing left behind is dropped: a held anchor
  // would pin it to its old place, and without _placeAnew it could be passed over as standing off
  // the screen.
  _heldAnchor.reset();
  _keptPlace = false;
  _placeAnew = true;
  _animations.clear();
  if (_behaviour) _behaviour->Create();
  co_await OnPreCreateElement();

  if (const auto model = BaseModel()) {
    // Subscribed at each show, because LeaveModel ended the subscription at the last hide and
    // SetModel alone makes none.
    _modelUpdates = model->ModelUpdatedEvent.Subscribe(this, &UiElementCore::OnModelUpdated);
    model->OnShow.Invoke();
  }
  OnShow();
  // The animations are still an empty list, so nothing plays: alpha drops to 0 and raycasts stop
  // at once, and what the template draws stays unseen while the fragments and OnCreateElement do
  // their work.
  co_await SetVisible(false, true);
  co_await InitializeFragments();
  // Each show needs a new source, as HideSequence cancels the one before. Being linked to
  // Lifetime, the token also ends if the object goes without a hide.
  _cancellation = CancellationSource::Linked(Lifetime());
  if (_isOpenedByTap && !Owner()->GetComponent<CameraFocusTarget>())
    FocusOnOpenedBubble(Owner(), _cancellation.Token()).Forget();
  co_await OnCreateElement();
  // Its slots are there now, a field's row of crops among them.
  _holdsPlace = _rootType == UiElementRootType::Bubble && _keepsClearOfInterface &&
                (_isOpenedByTap || Owner()->GetComponentInChildren<IDraggable>(Inactive::Include));

  // Collected only after OnCreateElement, so that animations on parts it has added are found too.
  CollectAnimations();
  co_await SetVisible(isVisible, !isVisible);
}

Task<> UiElementCore::InitializeFragments() {
  // The fragments are awaited together, so none may count on the one before it in the list having
  // finished.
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
  // An animation that is not controllable is left out, so SetVisible neither plays it nor waits
  // for it.
  _animations = Where(EnumerateComponents<IUIAnimation, IUiElement>(*Owner(), true, true),
                      [](const Ref<IUIAnimation>& animation) { return animation->IsControllable(); });
}

Task<> UiElementCore::HideSequence(bool immediate) {
  // Input goes first, so that no tap lands on an element that is closing while its hooks and
  // animation still run.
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
  // Cancelled before OnDestroyElement, so that work bound to Token() has been told to stop by the
  // time a derived class takes its parts down.
  _cancellation.Cancel();
  co_await OnDestroyElement();
  OnHide();
  _canvasGroup = nullptr;
}

// Updates end before OnHide is invoked, so a handler that updates the model no longer reaches this
// element. A handler that throws is only logged: otherwise the rest of the hide would be skipped,
// leaving the fragments unreleased and the token live.
void UiElementCore::LeaveModel() {
  _modelUpdates.Reset();
  try {
    if (const auto model = BaseModel()) model->OnHide.Invoke();
  } catch (const std::exception& error) {
    Log::Error("IUiElement.Hide(): Model.OnHide invoke exception!" + DescribeFailure(this, error));
  }
}

void UiElementCore::Hide() { HideElementCommand(BaseModel()).Execute().Forget(); }

// Where the state is already the one asked for, no hook or animation runs, and only the alpha is
// set to its end value.
Task<> UiElementCore::SetVisibleWithCheck(bool isVisible, bool force) {
  if (_isVisible != isVisible) return SetVisible(isVisible, force);
  SetAlpha(isVisible ? 1 : 0);
  return {};
}

Task<> UiElementCore::SetVisible(bool isVisible, bool force) {
  // One that keeps clear of others and shows again makes way for them, or they for it, as it starts to grow: it
  // never opens over another until its showing has ended.
  if (isVisible && !_isVisible && _isListed)
    if (const auto ui = Session::Service::TryGet<IUiService>()) ui->ElementsModule()->UpdateElementsAfterChange();
  if (isVisible != _isVisible) _placeAnew = true;
  // Set before the first wait, so that whoever asks during the animation, or calls again, sees the
  // state it is heading for.
  _isVisible = isVisible;
  _hasOpened = false;
  if (!isVisible) _heldAnchor.reset();
  OnSetVisible(isVisible, force);
  // Where an animation fades the element itself, the alpha is left to it: setting 1 before a fade
  // in would flash the element at full strength. Otherwise alpha is raised before the show
  // animation and dropped only after the hide animation, so that both can be seen.
  const bool fades = FadesItself(isVisible);
  if (isVisible) {
    if (!fades) SetAlpha(_isOutOfReach ? 0 : 1);
    // A tooltip answers the tap that asked for it, and its buttons work from the frame in which it shows: a press on
    // its Sell while it grows would pass through it to what lies beneath, and close it as a press outside, selling
    // nothing.
    if (_rootType == UiElementRootType::Tooltip) SetInteractableInternal(true);
    co_await UiAnimationExtensions::Show(_animations, force);
  } else {
    co_await UiAnimationExtensions::Hide(_animations, force);
    if (!fades) SetAlpha(0);
  }
  SetInteractableInternal(isVisible);
  isVisible ? OnVisible() : OnInvisible();
  // A hide may begin while the show animation is awaited. It has then set _isVisible to false, so
  // the show that ends late gives true && false and does not count as opened.
  _hasOpened = isVisible && _isVisible;
}

bool UiElementCore::FadesItself(bool isVisible) const {
  for (const auto& animation : _animations) {
    const auto fade = As<IVisibilityAnimation>(animation);
    // Only a fade on the element's own object counts, and only in the direction asked: with its
    // show enabled and its hide disabled, SetVisible leaves the alpha alone on the way in but sets
    // 0 itself on the way out. A fade on a child part does not count.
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
  // The behaviour, if it is of the interactable kind, has the last word: what is asked for is only
  // its input.
  _isInteractable = behaviour ? behaviour->GetInteractable(interactable) : interactable;
  UpdateInteractable();
}

void UiElementCore::SetBlockRaycast(bool isBlocked) {
  _raycastIsBlocked = isBlocked;
  UpdateInteractable();
}

void UiElementCore::UpdateInteractable() {
  // All the conditions must hold. A visible, interactable element blocked by SetBlockRaycast gets
  // false, and since _isInteractable is untouched, lifting the block alone makes it answer again.
  if (_canvasGroup) _canvasGroup->SetBlocksRaycasts(_isVisible && !_isOutOfReach && TakesInput());
}

void UiElementCore::IgnoreBehaviourConditions(bool ignore) {
  if (const auto behaviour = As<NotificationPopupBehaviour>(_behaviour))
    behaviour->SetIgnoreConditions(ignore);
  else
    Log::Warning("Element has no Behaviour with conditions.");
}

void UiElementCore::RegisterElement(const Ref<IUiElement>& element, const Ref<SceneObject>& target) {
  element->GetSceneObject()->SetParent(target, KeepWorldPose::No);
  // The call returns before the child has been shown; a caller must not count on its content being
  // there yet.
  GetContext()->RegisterElement(element, true, this).Forget();
}

void UiElementCore::RegisterItem(const Ref<IUiElement>& element, const Ref<SceneObject>& target) {
  element->GetSceneObject()->SetParent(target, KeepWorldPose::No);
  GetContext()->RegisterItem(element, this).Forget();
}

void UiElementCore::UnregisterElement(const Ref<IUiElement>& element) {
  // Destroyed only after its hide has been awaited. The callback holds its own reference, so the
  // element lives at least until then, even if the caller drops its own.
  Await(GetContext()->UnregisterElement(element, this, false).WithToken(Session::Token()),
        [element] { DestroyElement(element); });
}

REGISTER_STORED(UiElementCore);
REGISTER_METHOD(UiElementCore, Hide);
REGISTER_STORED(SimpleUiElement);

}  // namespace Tidewell
