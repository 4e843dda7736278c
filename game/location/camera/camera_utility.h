#pragma once

#include "base/math/rect.h"
#include "base/object/ref.h"
#include "game/core/scene/bounds.h"

namespace Tidewell {

class Camera;
class CameraContainer;
class ICameraService;

// Converts points between the screen, the interface and the map. The camera service must be running.
struct CameraUtility {
  static Ref<ICameraService> GetCameraService();
  static Ref<CameraContainer> GetCameraContainer();
  static Ref<Camera> UiCamera();
  static Ref<Camera> WorldCamera();

  static Vector2 GetScreenPositionInUi(Vector3 uiPoint);
  static Vector3 GetWorldPositionFromUiToWorld(Vector3 uiPoint);
  static Vector3 GetWorldPositionFromUiToWorld(Vector3 uiPoint, const Camera& worldCamera, const Camera& uiCamera);
  static Vector3 GetWorldPositionFromWorldToUi(Vector3 worldPoint);
  static Vector3 GetWorldPositionFromWorldToUi(Vector3 worldPoint, const Camera& worldCamera, const Camera& uiCamera);
  static Vector3 GetWorldPositionInUi(Vector2 screenPoint);
  static Vector3 GetWorldPositionInWorld(Vector2 screenPoint, bool keepZ = false);
  // A move on the screen, in the interface's world.
  static Vector3 GetDeltaWorldPosition(Vector2 position, Vector2 delta);
  static float GetWorldCameraHalfHeight();
  static Vector3 GetCenterOfScreenPosition();
};

// The box between a camera's clip planes.
Bounds GetWorldBounds(const Camera& camera);
// What the camera sees, grown by half the multiplier; the width grows twice.
Rect GetWorldRect(const Camera& camera, float expandMultiplier = 0);
// Where a rectangle of the map, in world units, stands on the screen, in pixels.
Rect GetScreenRect(const Camera& camera, const Rect& world);
// What the camera shows clear of the screen's buttons and counters, and of the screen's edges, by the interface's
// gap, in world units: where the player sees the map. Empty when they leave no room.
Rect GetFreeWorldRect(const Camera& camera);

}  // namespace Tidewell
