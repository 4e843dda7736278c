#include "game/location/input/pointer/map_drag_relay.h"

#include <utility>

#include "engine/input/input.h"
#include "game/core/messages/input_messages.h"
#include "game/location/camera/camera_utility.h"

namespace Tidewell {

REGISTER_STORED(MapDragRelay);

// The second finger of a pinch is the map's own. A drag handed over late may have ended already.
void MapDragRelay::OnBeginDrag(const PointerEvent& event) {
  if (event.PointerId != 0 || _isScrolling || !Input::IsPressed(event.PointerId)) return;
  _isScrolling = true;
  Message::Input::Scroll::Begin::Publish();
}

void MapDragRelay::OnDrag(const PointerEvent& event) {
  if (!_isScrolling || event.PointerId != 0) return;
  const Vector3 from = CameraUtility::GetWorldPositionInWorld(event.Position - event.Delta);
  Message::Input::Scroll::Update::Publish(CameraUtility::GetWorldPositionInWorld(event.Position) - from);
}

void MapDragRelay::OnEndDrag(const PointerEvent& event) {
  if (event.PointerId == 0) EndScroll();
}

void MapDragRelay::EndScroll() {
  if (std::exchange(_isScrolling, false)) Message::Input::Scroll::End::Publish();
}

}  // namespace Tidewell
