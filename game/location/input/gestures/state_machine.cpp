/*
 * Keeps the press and drag flags of two pointers and passes their events on to the current state.
 * Moves inside the drag threshold are recorded but go no further; the first one past it while
 * pressed begins a drag, and later ones continue it. A handler may switch the state, so the next
 * call in the same method can reach another one.
 */
#include "game/location/input/gestures/state_machine.h"

#include "base/text/format.h"
#include "engine/render/screen.h"
#include "game/core/log/log.h"
#include "game/location/input/gestures/idle_state.h"

namespace Tidewell {

void StateMachine::SetState(const std::type_info& type) {
  Log::Info(Format("Input {}: {}", "SetState", FullTypeName(type)), LogTag::Input);
  // Looked up first: a type that was never added throws here, before the old state is left.
  const Ref<State> next = _states.at(type);
  if (_state) _state->OnExit();
  _state = next;
  _state->OnEnter();
}

bool StateMachine::IsWithinThreshold(const InputPointer& pointer) const {
  constexpr float referenceDpi = 160;
  // With 10 points on a 320 dpi screen this is 10 * 320 / 160 = 20 pixels. A state that returns 0
  // lets every move through, as no distance is below 0.
  const float threshold = _state->DragThreshold().value_or(_dragThreshold) * Screen::Dpi() / referenceDpi;
  return Distance(pointer.CurrentScreenPosition, pointer.PressingScreenPosition) < threshold;
}

void StateMachine::OnPointerPosition(int pointerIndex, Vector2 screenPosition) {
  const auto& pointer = _pointers.at(pointerIndex);
  pointer->PreviousScreenPosition = std::exchange(pointer->CurrentScreenPosition, screenPosition);
  if (IsWithinThreshold(*pointer)) return;

  _state->OnPointerPosition(pointer);
  if (!pointer->Pressing) return;
  if (std::exchange(pointer->Dragging, true)) return _state->OnDrag(pointer);

  // The step that starts a scroll is its first step too: a quick flick is often only that one.
  const Ref<State> before = _state;
  _state->OnBeginDrag(pointer);
  if (_state != before && pointer->Pressing) _state->OnDrag(pointer);
}

void StateMachine::OnPointerDown(int pointerIndex, bool overUi) {
  const auto& pointer = _pointers.at(pointerIndex);
  if (pointer->Pressing) return;
  // Pressing stays false here, so later moves start no drag and the release is ignored.
  if (!_state->CanOverlapsUi() && overUi) return _state->OnUiOverlapPointerDown(pointer);

  pointer->Pressing = true;
  pointer->PressingScreenPosition = pointer->CurrentScreenPosition;
  _state->OnPointerDown(pointer);
}

void StateMachine::OnPointerUp(int pointerIndex) {
  const auto& pointer = _pointers.at(pointerIndex);
  if (!pointer->Pressing) return;
  // The drag ends before the release is reported. If OnEndDrag switches the state, the new state
  // gets OnPointerUp.
  if (std::exchange(pointer->Dragging, false)) _state->OnEndDrag(pointer);
  pointer->Pressing = false;
  _state->OnPointerUp(pointer);
}

void StateMachine::CancelPointer(int pointerIndex) {
  // While idle the release could pass for a tap, so the flags are cleared without telling the
  // state, and the picked listener is dropped.
  if (!Is<IdleState>(_state)) return OnPointerUp(pointerIndex);
  const auto& pointer = _pointers.at(pointerIndex);
  pointer->Dragging = false;
  if (std::exchange(pointer->Pressing, false)) _inputListener = nullptr;
}

void StateMachine::OnDoubleClick(int pointerIndex) { _state->OnDoubleClick(_pointers.at(pointerIndex)); }

void StateMachine::OnZoomWheel(Vector2 delta) { _state->OnZoomWheel(delta); }

void StateMachine::OnUpdate() { _state->OnUpdate(); }

void StateMachine::OnExternalDragBegan() { _state->OnExternalDragBegan(); }

}  // namespace Tidewell
