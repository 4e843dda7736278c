/*
 * Reports one placement gesture as a MovePointer sequence: PreBegin on entry, Begin at the first
 * press or move, Update with each move and End on exit.
 */
#include "game/location/input/gestures/move_state.h"

#include "game/core/messages/input_messages.h"
#include "game/location/input/gestures/idle_state.h"

namespace Tidewell {

void MoveState::OnEnter() {
  _started = false;
  _isCompleted = false;
  _currentWorldPosition = Machine()->Pointers()[0]->CurrentWorldPosition();
  Message::Input::MovePointer::PreBegin::Publish(Vector3{}, _currentWorldPosition);
}

void MoveState::OnExit() { Message::Input::MovePointer::End::Publish(_isCompleted, _currentWorldPosition); }

void MoveState::Start(const InputPointer& pointer) {
  _started = true;
  _currentWorldPosition = pointer.CurrentWorldPosition();
  Message::Input::MovePointer::Begin::Publish(pointer.DeltaWorldPosition(), _currentWorldPosition);
}

void MoveState::OnPointerDown(const Ref<InputPointer>& pointer) {
  if (!_started) Start(*pointer);
}

void MoveState::OnPointerPosition(const Ref<InputPointer>& pointer) {
  // The first move may send Begin and then Update, both with the same step.
  if (!_started) Start(*pointer);
  _currentWorldPosition = pointer->CurrentWorldPosition();
  Message::Input::MovePointer::Update::Publish(pointer->DeltaWorldPosition(), _currentWorldPosition);
}

void MoveState::OnPointerUp(const Ref<InputPointer>& pointer) {
  // A release that comes before the first press or move does not end the gesture.
  if (!_started) return;
  _currentWorldPosition = pointer->CurrentWorldPosition();
  // Set before the switch, because SetState calls OnExit at once and that publishes the flag. A
  // release of the second pointer, or a switch from outside, reports false.
  _isCompleted = pointer->IsFirst();
  Machine()->SetState<IdleState>();
}

}  // namespace Tidewell
