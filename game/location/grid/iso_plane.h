#pragma once

#include "base/math/vector.h"

namespace Tidewell {

// The four corners of a footprint in the world. Forward is the one highest on the screen.
struct IsoPlane {
  // By the upright box around the corners, without its edges.
  bool Contains(Vector3 point) const {
    return Left.X < point.X && point.X < Right.X && Backward.Y < point.Y && point.Y < Forward.Y;
  }

  bool operator==(const IsoPlane&) const = default;

  Vector3 Forward;
  Vector3 Backward;
  Vector3 Left;
  Vector3 Right;
};

struct IsoBounds {
  IsoPlane Down;
  IsoPlane Up;
};

}  // namespace Tidewell
