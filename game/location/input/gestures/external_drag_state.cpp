/*
 * Waits for the Drag::End message and then goes back to idle, ignoring pointer movement until
 * then.
 */
#include "game/location/input/gestures/external_drag_state.h"

#include "game/core/messages/input_messages.h"
#include "game/location/input/gestures/idle_state.h"

namespace Tidewell {

void ExternalDragState::OnEnter() {
  _dragEnd = Message::Input::Drag::End::Subscribe(this, [this] { Machine()->SetState<IdleState>(); });
}

}  // namespace Tidewell
