#pragma once

#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

// One finger, or the mouse, as the gestures see it.
class InputPointer final : public virtual Object {
public:
  explicit InputPointer(int pointerIndex) : PointerIndex(pointerIndex) {}

  bool IsFirst() const { return PointerIndex == 0; }
  Vector3 PressingWorldPosition() const;
  Vector3 PreviousWorldPosition() const;
  Vector3 CurrentWorldPosition() const;
  Vector3 DeltaWorldPosition() const { return CurrentWorldPosition() - PreviousWorldPosition(); }
  bool OverlapsUi() const { return IsOverUi(CurrentScreenPosition); }
  static bool IsOverUi(Vector2 screenPosition);

  const int PointerIndex;
  bool Pressing = false;
  bool Dragging = false;  // It has passed the drag threshold since it was pressed.
  Vector2 PressingScreenPosition;
  Vector2 PreviousScreenPosition;
  Vector2 CurrentScreenPosition;
};

}  // namespace Tidewell
