/*
 * Turns pointer movement into the camera's Scroll and Zoom messages, with Begin and End tied to
 * entering and leaving each state. A second pointer leads from scrolling to zooming, and lifting
 * one leads back.
 */
#include "game/location/input/gestures/camera_states.h"

#include "game/core/messages/input_messages.h"
#include "game/location/input/gestures/idle_state.h"

namespace Tidewell {

void ScrollState::OnEnter() { Message::Input::Scroll::Begin::Publish(); }

void ScrollState::OnExit() { Message::Input::Scroll::End::Publish(); }

void ScrollState::OnDrag(const Ref<InputPointer>& pointer) {
  Message::Input::Scroll::Update::Publish(pointer->DeltaWorldPosition());
}

void ScrollState::OnPointerDown(const Ref<InputPointer>&) { Machine()->SetState<ZoomState>(); }

void ScrollState::OnPointerUp(const Ref<InputPointer>&) { Machine()->SetState<IdleState>(); }

float ZoomState::PointerDistance() const {
  const auto [first, second] = Machine()->Pointers();
  return Distance(first->CurrentScreenPosition, second->CurrentScreenPosition);
}

void ZoomState::OnEnter() {
  _distance = PointerDistance();
  Message::Input::Zoom::Begin::Publish();
}

void ZoomState::OnExit() { Message::Input::Zoom::End::Publish(); }

void ZoomState::OnDrag(const Ref<InputPointer>&) {
  // The step is relative to the previous distance: from 200 to 250 it is 0.25, and back to 200 it
  // is -0.2. If the fingers were at one point, the step is skipped to avoid dividing by zero, but
  // the new distance is still stored.
  const float before = std::exchange(_distance, PointerDistance());
  if (before > 0) Message::Input::Zoom::Update::Publish(_distance / before - 1);
}

void ZoomState::OnUiOverlapPointerDown(const Ref<InputPointer>&) { Machine()->SetState<IdleState>(); }

// The finger that is left goes on scrolling.
void ZoomState::OnPointerUp(const Ref<InputPointer>&) { Machine()->SetState<ScrollState>(); }

}  // namespace Tidewell
