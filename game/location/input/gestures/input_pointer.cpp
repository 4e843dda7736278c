#include "game/location/input/gestures/input_pointer.h"

#include "game/location/camera/camera_utility.h"
#include "game/location/input/pointer/raycast_utility.h"

namespace Tidewell {

Vector3 InputPointer::PressingWorldPosition() const {
  return CameraUtility::GetWorldPositionInWorld(PressingScreenPosition);
}

Vector3 InputPointer::PreviousWorldPosition() const {
  return CameraUtility::GetWorldPositionInWorld(PreviousScreenPosition);
}

Vector3 InputPointer::CurrentWorldPosition() const {
  return CameraUtility::GetWorldPositionInWorld(CurrentScreenPosition);
}

// Whatever the interface can be hit on counts: the veil behind a popup is no element.
bool InputPointer::IsOverUi(Vector2 screenPosition) {
  return !RaycastUtility::RaycastUi<Component>(screenPosition).empty();
}

}  // namespace Tidewell
