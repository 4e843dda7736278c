/*
 * Carries a press on an item through its gestures: GrabState fills a timer, DragState moves the
 * item, and HoldState reports a long press. They find the item through the machine's input
 * listener, which IdleState clears on entry, and look it up again when needed because it can be
 * destroyed meanwhile. What they find out leaves as Grab, Drag, DragScroll and Hold messages.
 */
#include "game/location/input/gestures/item_states.h"

#include "base/text/format.h"
#include "engine/loop/time.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/location/input/gestures/camera_states.h"
#include "game/location/input/gestures/external_drag_state.h"
#include "game/location/input/gestures/idle_state.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location_items/views/base_view.h"

namespace Tidewell {
namespace {

// Null when nothing was picked, or when it has been destroyed since.
Ref<SceneObject> PickedObject(const StateMachine& machine) {
  const auto& listener = machine.GetInputListener();
  return Alive(listener) && Alive(listener->GameObject()) ? listener->GameObject() : nullptr;
}

// Gives 0 for an object without a BaseView; FriendlyDragSystem ignores drags with that id.
uint32_t PickedItemId(const SceneObject& picked) {
  const auto view = picked.GetComponent<BaseView>();
  return view ? view->ItemId() : 0;
}

}  // namespace

void GrabState::OnEnter() {
  _pressedTime = 0;
  Message::Input::Grab::Begin::Publish(Machine()->Pointers()[0]->PressingWorldPosition());
}

void GrabState::OnExit() { Message::Input::Grab::End::Publish(); }

void GrabState::OnBeginDrag(const Ref<InputPointer>& pointer) {
  // Moving past the drag threshold before the timer is full means that the player wants the map,
  // not the item.
  if (pointer->IsFirst()) Machine()->SetState<ScrollState>();
}

void GrabState::OnPointerUp(const Ref<InputPointer>& pointer) {
  if (pointer->IsFirst()) Machine()->SetState<IdleState>();
}

void GrabState::OnUpdate() {
  _pressedTime += Time::DeltaTime();
  const bool isLifted = _pressedTime >= _dragCooldown;
  // Progress runs from 0 to 1. With a cooldown of 0.4, a press of 0.1 gives 0.25, and one of 0.5
  // gives 1 instead of 1.25. A cooldown of 0 lifts at once, without a division.
  Message::Input::Grab::Update::Publish(isLifted ? 1 : _pressedTime / _dragCooldown);
  if (isLifted) Machine()->SetState<DragState>();
}

void GrabState::OnExternalDragBegan() { Machine()->SetState<ExternalDragState>(); }

void DragState::OnEnter() {
  if (const auto picked = PickedObject(*Machine()))
    Message::Input::Drag::Begin::Publish(picked, PickedItemId(*picked), false);
  else
    Machine()->SetState<IdleState>();
}

void DragState::OnExit() {
  _pointer = nullptr;
  // The listener must still be set here, so this has to run before IdleState's OnEnter clears it.
  if (const auto picked = PickedObject(*Machine()))
    Message::Input::Drag::End::Publish(picked, PickedItemId(*picked), false);
}

void DragState::OnDrag(const Ref<InputPointer>& pointer) {
  if (!pointer->IsFirst()) return Machine()->SetState<ZoomState>();
  // Stored before the call, because FollowPointer reads the position from _pointer. Until the
  // first drag step it is null, and OnUpdate does nothing.
  _pointer = pointer;
  FollowPointer(pointer->DeltaWorldPosition());
}

// An item that is held still at the edge moves with the scrolling camera.
void DragState::OnUpdate() {
  // The zero step adds only the camera's shift, so the finger's own movement, already sent by
  // OnDrag, is not counted twice.
  if (_pointer) FollowPointer({});
}

// The camera answers only while it is not locked, so only then does the item follow.
void DragState::FollowPointer(Vector3 pointerStep) {
  // A pointer step of 2 along one axis with a camera shift of 0.5 moves the item by 2.5.
  Message::Input::DragScroll::Update::Publish(_pointer->CurrentWorldPosition(), [pointerStep](Vector3 cameraShift) {
    Message::Input::Drag::Update::Publish(pointerStep + cameraShift);
  });
}

void DragState::OnPointerDown(const Ref<InputPointer>& pointer) {
  if (!pointer->IsFirst()) Machine()->SetState<ZoomState>();
}

void DragState::OnUiOverlapPointerDown(const Ref<InputPointer>&) { Machine()->SetState<IdleState>(); }

void DragState::OnPointerUp(const Ref<InputPointer>& pointer) {
  if (pointer->IsFirst()) Machine()->SetState<IdleState>();
}

void HoldState::OnEnter() {
  const auto picked = PickedObject(*Machine());
  if (!picked) return Machine()->SetState<IdleState>();
  _holdItemId = PickedItemId(*picked);
  Message::Input::Hold::Begin::Publish(_holdItemId);
}

void HoldState::OnExit() {
  // The id was kept from OnEnter, so End can name the item even if its object is gone by now.
  const uint32_t itemId = std::exchange(_holdItemId, 0);
  // A subscriber's exception is logged here, so that it does not break off the change of state.
  try {
    Message::Input::Hold::End::Publish(itemId);
  } catch (const std::exception& error) {
    Log::Error(
        Format("HoldState.OnExit: Message.Input.Hold.End exception! Hold item id: {}.\n{}\n)", itemId, error.what()));
  }
}

void HoldState::OnPointerUp(const Ref<InputPointer>& pointer) {
  if (pointer->IsFirst()) Machine()->SetState<IdleState>();
}

}  // namespace Tidewell
