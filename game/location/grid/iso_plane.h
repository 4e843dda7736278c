#pragma once

#include <cstdint>
#include <functional>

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

// Planes with the same corners, in the same places, hash alike.
template <>
struct std::hash<Tidewell::IsoPlane> {
  size_t operator()(const Tidewell::IsoPlane& plane) const noexcept {
    const auto corner = [](Tidewell::Vector3 point) {
      const std::hash<float> of;
      return static_cast<uint32_t>(of(point.X) ^ (of(point.Y) << 2) ^ (of(point.Z) >> 2));
    };
    uint32_t hash = corner(plane.Forward);
    hash = hash * 397u ^ corner(plane.Backward);
    hash = hash * 397u ^ corner(plane.Left);
    return hash * 397u ^ corner(plane.Right);
  }
};
