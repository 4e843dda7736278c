#pragma once

#include "base/math/vector.h"

namespace Tidewell {

class Camera;

// An upright box; its faces belong to it.
struct Bounds {
  Vector3 Min;
  Vector3 Max;

  constexpr Vector3 Size() const { return Max - Min; }
  constexpr Vector3 Center() const { return (Min + Max) / 2; }

  constexpr bool Contains(Vector3 point) const {
    return point.X >= Min.X && point.X <= Max.X && point.Y >= Min.Y && point.Y <= Max.Y && point.Z >= Min.Z &&
           point.Z <= Max.Z;
  }
  constexpr bool Contains(const Bounds& other) const { return Contains(other.Min) && Contains(other.Max); }

  // In pixels, with Z the distance in front of the camera.
  Bounds ToScreenBounds(const Camera& camera) const;
};

}  // namespace Tidewell
