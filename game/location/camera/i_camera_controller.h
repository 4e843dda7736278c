#pragma once

#include "base/math/rect.h"
#include "base/object/object.h"

namespace Tidewell {

class Camera;
class CameraScrollSettingsConfig;
class CameraZoomSettingsConfig;
class ScrollSettings;

// A location's own limits for the camera. It may start from `ScrollSettings::ClampPosition` and tighten that.
class ICameraLogic : public virtual Object {
public:
  struct Positions {
    Vector3 Current;
    Vector3 Target;
  };

  virtual Positions ClampPosition(const ScrollSettings& scrollSettings, Vector3 currentPosition,
                                  Vector3 targetPosition) = 0;
};

// Moves and zooms the world camera. To bring something into view, publish a `Message::Camera` request instead.
class ICameraController : public virtual Object {
public:
  virtual const Ref<Camera>& GetCamera() const = 0;

  // Where the zoom is heading: 0 is the closest, 1 the farthest.
  virtual float OrthographicSizeRatio() const = 0;

  // Gliding, moving to a focus, or easing its zoom.
  virtual bool IsUpdating() const = 0;

  // Whether the screen has been touched since the map opened: until then the map keeps the frame it opened with, and
  // what comes by itself, as an arrow at each load, does not move it.
  virtual bool IsTouchedSinceOpened() const = 0;

  // The place nearest to `target` from which the camera would show the world rectangle clear of the buttons and
  // counters of the interface, with the margin that its focus keeps.
  virtual Vector2 ClearOfInterface(Vector2 target, const Rect& worldRect) const = 0;

  // Whether a pan within the camera's bounds, at its zoom now, could show the world rectangle clear of the buttons and
  // counters of the interface, with that margin. It asks without moving the camera.
  virtual bool CanShowClearOfInterface(const Rect& worldRect) const = 0;

  virtual void SetLogic(Ref<ICameraLogic> cameraLogic) = 0;

  // Null stands for the default settings.
  virtual void SetSettings(const Ref<CameraScrollSettingsConfig>& scrollSettings,
                           const Ref<CameraZoomSettingsConfig>& zoomSettings) = 0;
  virtual void SetBounds(const Rect& worldBounds) = 0;

  // Drops the waiting focus requests and stops one on its way, and does not clamp.
  virtual void SetPosition(Vector3 worldPosition) = 0;
  virtual void SetZoomActive(bool isActive) = 0;

  // While it is locked, scrolls, pinches and focus requests are ignored.
  virtual void SetCameraLocking(bool isLocking) = 0;
  virtual void SetZoom(float value) = 0;

  // The camera follows no message until it is subscribed.
  virtual void Subscribe() = 0;
  virtual void Unsubscribe() = 0;
};

}  // namespace Tidewell
