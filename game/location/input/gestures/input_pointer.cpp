#include "game/location/input/gestures/input_pointer.h"

#include "game/location/camera/camera_utility.h"
#include "game/location/input/pointer/raycast_utility.h"
#include "game/ui/framework/element/ui_element.h"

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

bool InputPointer::OverlapsUi() const { return !RaycastUtility::RaycastUi<IUiElement>(CurrentScreenPosition).empty(); }

}  // namespace Tidewell
