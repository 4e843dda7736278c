/*
 * Keeps its interface object at the place where the world's origin falls for the UI camera, and
 * converts world points to positions local to that object. Initialize has to come first, as it
 * supplies both cameras and the depth.
 */
#include "game/location/camera/snapped_to_location.h"

#include "engine/loop/loop.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_utility.h"

namespace Tidewell {

void SnappedToLocation::Initialize(const CameraContainer& container) {
  _uiCamera = container.UiCamera();
  _worldCamera = container.WorldCamera();
  _uiCameraDistance = container.UiCameraDistance();
}

Vector3 SnappedToLocation::GetUiLocalPosition(Vector3 worldPosition) const {
  const Vector3 inUi = CameraUtility::GetWorldPositionFromWorldToUi(worldPosition, *_worldCamera, *_uiCamera);
  // Relative to this object, so the result suits its children; the depth is dropped.
  return Owner()->InverseTransformPoint(inUi).XY();
}

// After everything that may move the camera, or it would trail the map by a frame.
void SnappedToLocation::OnEnable() {
  WhileEnabled(Loop::On(Stage::Layout).Subscribe(this, &SnappedToLocation::Follow));
}

void SnappedToLocation::Follow() {
  // Without a live world camera the object stays where it was, since the conversion below
  // dereferences it.
  if (!Alive(_worldCamera)) return;
  const Vector3 origin = CameraUtility::GetWorldPositionFromWorldToUi({}, *_worldCamera, *_uiCamera);
  Owner()->SetPosition({origin.XY(), _uiCameraDistance});
}

REGISTER_STORED(SnappedToLocation);

}  // namespace Tidewell
