/*
 * Defers presses and the two ends of a drag through the component's queue, and turns a pointer's
 * last move into world units.
 */
#include "game/location/input/pointer/pointer_components.h"

#include "engine/render/camera.h"

namespace Tidewell {

void PointerClickable::Queue(const Event<PointerEvent>& ownEvent, const PointerEvent& event) {
  // The PointerEvent is copied, as the caller's may be gone when the queue runs.
  QueueInput([&ownEvent, event] { ownEvent.Invoke(event); });
}

void PointerDraggable::OnBeginDrag(const PointerEvent& event) {
  QueueInput([this, event] { BeginDragEvent.Invoke(event); });
}

void PointerDraggable::OnEndDrag(const PointerEvent& event) {
  QueueInput([this, event] { EndDrag(event); });
}

Vector3 GetDeltaWorldPosition(const PointerEvent& event) {
  const Ref<Camera>& camera = event.PressRaycast.EventCamera;
  // Without a camera the move stays in screen units.
  if (!camera) return event.Delta;
  return camera->ScreenToWorldPoint(event.Position) - camera->ScreenToWorldPoint(event.Position - event.Delta);
}

REGISTER_STORED(PointerClickable);
REGISTER_STORED(PointerDraggable);

}  // namespace Tidewell
