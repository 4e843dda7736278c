/*
 * Turns drags and taps into SimpleDrag messages for two placing modes. The base tracks the last
 * world position and calls OnDropped when the pointer is lifted; the derived states decide what a
 * drop means. LocationDragState goes idle and sends End from OnExit, while SimpleDragState sends
 * End at the drop, stays current for the next drag and sends Exit when left.
 */
#include "game/location/input/gestures/placing_states.h"

#include "game/core/messages/input_messages.h"
#include "game/location/input/gestures/external_drag_state.h"
#include "game/location/input/gestures/idle_state.h"

namespace Tidewell {

void BaseSimpleDragState::OnEnter() {
  // Can still be set from the last stay: a drop that switches the state at the end of a drag sends
  // the release to the next state.
  _dragStarted = false;
  Message::Input::SimpleDrag::Enter::Publish();
}

void BaseSimpleDragState::OnBeginDrag(const Ref<InputPointer>& pointer) {
  if (!pointer->IsFirst()) return;
  _dragStarted = true;
  _currentWorldPosition = pointer->CurrentWorldPosition();
  Message::Input::SimpleDrag::Begin::Publish(Vector3{}, _currentWorldPosition);
}

void BaseSimpleDragState::OnDrag(const Ref<InputPointer>& pointer) {
  if (!pointer->IsFirst()) return;
  _currentWorldPosition = pointer->CurrentWorldPosition();
  Message::Input::SimpleDrag::Update::Publish(pointer->DeltaWorldPosition(), _currentWorldPosition);
}

void BaseSimpleDragState::OnEndDrag(const Ref<InputPointer>& pointer) {
  _currentWorldPosition = pointer->CurrentWorldPosition();
  OnDropped();
}

// The release that follows the end of a drag must not drop a second time.
void BaseSimpleDragState::OnPointerUp(const Ref<InputPointer>& pointer) {
  // A tap finds the flag false and drops here; after a drag it is true, so the call just clears it
  // for the next press.
  if (!pointer->IsFirst() || std::exchange(_dragStarted, false)) return;
  _currentWorldPosition = pointer->CurrentWorldPosition();
  OnDropped();
}

void LocationDragState::OnDropped() { Machine()->SetState<IdleState>(); }

// Sent on exit so that a switch to ExternalDragState ends the drag as well.
void LocationDragState::OnExit() { Message::Input::SimpleDrag::End::Publish(_currentWorldPosition); }

void LocationDragState::OnExternalDragBegan() { Machine()->SetState<ExternalDragState>(); }

void SimpleDragState::OnPointerDown(const Ref<InputPointer>& pointer) {
  if (!pointer->IsFirst()) return;
  _currentWorldPosition = pointer->CurrentWorldPosition();
  Message::Input::SimpleDrag::PreBegin::Publish(_currentWorldPosition);
}

void SimpleDragState::OnDropped() { Message::Input::SimpleDrag::End::Publish(_currentWorldPosition); }

void SimpleDragState::OnExit() { Message::Input::SimpleDrag::Exit::Publish(); }

}  // namespace Tidewell
