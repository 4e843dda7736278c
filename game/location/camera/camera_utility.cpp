/*
 * Carries points between the interface's world and the map's by way of screen pixels: one camera
 * projects the point to the screen, the other takes it back into its own world. The static methods
 * look both cameras up through the running service on each call and keep nothing, while the
 * overloads and free functions that are given a camera use that one. The rectangle functions
 * describe what a camera shows, or convert opposite corners.
 */
#include "game/location/camera/camera_utility.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_service.h"
#include "game/ui/framework/screen/interface_edge.h"

namespace Tidewell {

Ref<ICameraService> CameraUtility::GetCameraService() { return Session::Service::Get<ICameraService>(); }

Ref<CameraContainer> CameraUtility::GetCameraContainer() { return GetCameraService()->Container(); }

Ref<Camera> CameraUtility::UiCamera() { return GetCameraContainer()->UiCamera(); }

Ref<Camera> CameraUtility::WorldCamera() { return GetCameraContainer()->WorldCamera(); }

Vector2 CameraUtility::GetScreenPositionInUi(Vector3 uiPoint) { return UiCamera()->WorldToScreenPoint(uiPoint).XY(); }

Vector3 CameraUtility::GetWorldPositionFromUiToWorld(Vector3 uiPoint) {
  return GetWorldPositionFromUiToWorld(uiPoint, *WorldCamera(), *UiCamera());
}

Vector3 CameraUtility::GetWorldPositionFromUiToWorld(Vector3 uiPoint, const Camera& worldCamera,
                                                     const Camera& uiCamera) {
  // Only X and Y of the result are kept, as the depth comes from the cameras and not from the map.
  return worldCamera.ScreenToWorldPoint(uiCamera.WorldToScreenPoint(uiPoint)).XY();
}

Vector3 CameraUtility::GetWorldPositionFromWorldToUi(Vector3 worldPoint) {
  return GetWorldPositionFromWorldToUi(worldPoint, *WorldCamera(), *UiCamera());
}

Vector3 CameraUtility::GetWorldPositionFromWorldToUi(Vector3 worldPoint, const Camera& worldCamera,
                                                     const Camera& uiCamera) {
  // The depth on the screen is replaced by 1, so the map point's own distance from its camera does
  // not carry over into the interface.
  return uiCamera.ScreenToWorldPoint({worldCamera.WorldToScreenPoint(worldPoint).XY(), 1});
}

Vector3 CameraUtility::GetWorldPositionInUi(Vector2 screenPoint) { return UiCamera()->ScreenToWorldPoint(screenPoint); }

Vector3 CameraUtility::GetWorldPositionInWorld(Vector2 screenPoint, bool keepZ) {
  const Vector3 point = WorldCamera()->ScreenToWorldPoint(screenPoint);
  // Without keepZ the point is put at Z 0; with it, it keeps the depth that the camera's
  // conversion gave.
  return {point.XY(), keepZ ? point.Z : 0};
}

Vector3 CameraUtility::GetDeltaWorldPosition(Vector2 position, Vector2 delta) {
  // Taking one converted point from the other cancels the camera's own position and leaves the
  // scale: at 100 pixels to a unit, a move of 50 pixels gives 0.5.
  return GetWorldPositionInUi(position) - GetWorldPositionInUi(position - delta);
}

float CameraUtility::GetWorldCameraHalfHeight() { return WorldCamera()->OrthographicSize(); }

Vector3 CameraUtility::GetCenterOfScreenPosition() { return UiCamera()->Owner()->Position(); }

Bounds GetWorldBounds(const Camera& camera) {
  const Rect view = GetWorldRect(camera);
  const float depth = camera.Owner()->Position().Z;
  // The planes are added to the camera's Z: at -10, with planes at 0.3 and 100, the box runs from
  // -9.7 to 90.
  return {{view.Min(), depth + camera.NearClipPlane()}, {view.Max(), depth + camera.FarClipPlane()}};
}

Rect GetWorldRect(const Camera& camera, float expandMultiplier) {
  // A multiplier of 0.2 gives 1.1. With a half height of 5 and an aspect of 2, the height becomes
  // 11 and the width 24.2, where the plain view is 20 by 10.
  const float growth = 1 + expandMultiplier * 0.5f;
  const float height = 2 * camera.OrthographicSize() * growth;
  return Rect::Around(camera.Owner()->Position().XY(), {camera.Aspect() * height * growth, height});
}

Rect GetScreenRect(const Camera& camera, const Rect& world) {
  const Vector2 a = camera.WorldToScreenPoint({world.X, world.Y, 0}).XY();
  const Vector2 b = camera.WorldToScreenPoint({world.Max().X, world.Max().Y, 0}).XY();
  // Sorted on each axis, so that the size stays positive whichever corner lands lower on the
  // screen.
  return Rect::FromMinMax({std::min(a.X, b.X), std::min(a.Y, b.Y)}, {std::max(a.X, b.X), std::max(a.Y, b.Y)});
}

Rect GetFreeWorldRect(const Camera& camera) {
  const Rect free = InterfaceEdge::FreeArea(camera.PixelRect());
  const float gap = InterfaceEdge::CLEARANCE_GAP * InterfaceEdge::LayoutScale();
  // The gap is taken off both sides, so with a gap of 20 a free width of 40 pixels leaves nothing;
  // going on would turn the corners around.
  if (free.Width <= 2 * gap || free.Height <= 2 * gap) return {};
  const Vector3 low = camera.ScreenToWorldPoint({free.X + gap, free.Y + gap, 0});
  const Vector3 high = camera.ScreenToWorldPoint({free.Max().X - gap, free.Max().Y - gap, 0});
  return Rect::FromMinMax(low.XY(), high.XY());
}

}  // namespace Tidewell
