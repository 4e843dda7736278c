/*
 * Turns pointer events into drag messages, with screen positions converted to world positions
 * inside the queued actions. The actions copy what they need from the event, so they do not depend
 * on its lifetime.
 */
#include "game/location/input/drag/drag_interceptor.h"

#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/placement/placement_preview.h"

namespace Tidewell {

REGISTER_STORED(DragInterceptor);

void DragInterceptor::OnBeginDrag(const PointerEvent& event) {
  QueueInput([this, position = event.Position] {
    // The object is moved before Begin goes out, so that a listener reads its new position.
    Owner()->SetPosition(Placement::Grid()->GetWorldPosition(CameraUtility::GetWorldPositionInWorld(position)));
    Message::Input::Drag::Begin::Publish(Owner(), 0u, true);
  });
}

void DragInterceptor::OnDrag(const PointerEvent& event) {
  // The delta is converted as two points, not directly: position (110, 50) with delta (10, 0)
  // gives the points (110, 50) and (100, 50), and their world difference is published.
  QueueInput([to = event.Position, from = event.Position - event.Delta] {
    Message::Input::Drag::Update::Publish(CameraUtility::GetWorldPositionInWorld(to) -
                                          CameraUtility::GetWorldPositionInWorld(from));
  });
}

void DragInterceptor::OnEndDrag(const PointerEvent&) {
  QueueInput([this] {
    Owner()->Destroy();
    Message::Input::Drag::End::Publish(Owner(), 0u, true, Validate);
  });
}

}  // namespace Tidewell
