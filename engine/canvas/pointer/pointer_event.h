#pragma once

#include "base/math/vector.h"
#include "base/object/object.h"
#include "base/time/time_span.h"

namespace Tidewell {

class Camera;
class SceneObject;

// A canvas object under a screen point.
struct RaycastResult {
  Ref<SceneObject> Target;
  Vector3 WorldPosition;
  Ref<Camera> EventCamera;  // Null on an overlay.
};

// A pointer at one moment of a gesture. Positions are screen pixels.
struct PointerEvent {
  int PointerId = 0;
  Vector2 Position;
  Vector2 Delta;
  Vector2 PressPosition;
  TimeSpan PressTime{};  // On the game's clock.
  Vector2 ScrollDelta;
  RaycastResult CurrentRaycast;
  RaycastResult PressRaycast;
  bool IsDragging = false;
};

// The interfaces of components that want the pointer. A gesture goes to the nearest object, from the one that was hit
// upwards, with an enabled component of the interface; there it reaches all such components.
class IPointerPressHandler : public virtual Object {
public:
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}

  // Released over the object that was pressed, and no other object has dragged meanwhile.
  virtual void OnPointerClick(const PointerEvent&) {}
};

class IDragHandler : public virtual Object {
public:
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
};

class IScrollHandler : public virtual Object {
public:
  virtual void OnScroll(const PointerEvent& event) = 0;
};

// Unlike the others, this reaches the object that was hit and all above it.
class IPointerHoverHandler : public virtual Object {
public:
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
};

}  // namespace Tidewell
