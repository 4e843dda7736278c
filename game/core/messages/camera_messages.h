#pragma once

#include <vector>

#include "base/math/rect.h"
#include "base/math/vector.h"
#include "game/core/bus/base_message.h"

// "Focus" and "Update" ask the camera to move; "Updated" says that it has.
namespace Tidewell::Message::Camera {

namespace Position {
struct FocusToPosition : BaseMessage<FocusToPosition> {
  Vector3 WorldPosition; bool LockX = false; bool LockY = false; bool ClearQuery = false;
  bool LockCameraUntilCompete = false;
};
struct FocusToRect : BaseMessage<FocusToRect> {
  Rect WorldRect; bool SkipIfCameraBusy = false; bool ClearQuery = false;
  // The pieces of it that must stand clear of the interface, as a factory's strip and queue with the factory between
  // them; none when that is all of it.
  std::vector<Rect> Parts;
};
struct Update : BaseMessage<Update> { Vector3 WorldPosition; };
struct Updated : BaseMessage<Updated> { Vector3 WorldPosition; };
struct UpdateImmediate : BaseMessage<UpdateImmediate> { Vector3 Position; bool LockX = false; bool LockY = false; };
}  // namespace Position

namespace Zoom {
struct Update : BaseMessage<Update> { float OrthographicSize = 0; };
struct Updated : BaseMessage<Updated> { float OrthographicSize = 0; };
}  // namespace Zoom

}  // namespace Tidewell::Message::Camera
