#pragma once

#include "base/math/rect.h"
#include "base/math/vector.h"

namespace Tidewell {

// A 3D transformation: where the three axes point, and where the origin lies.
struct Affine {
  Vector3 XAxis{1, 0, 0};
  Vector3 YAxis{0, 1, 0};
  Vector3 ZAxis{0, 0, 1};
  Vector3 Origin;

  constexpr bool operator==(const Affine&) const = default;

  // Scales, then turns around Z, X and Y (in degrees), then moves.
  static Affine FromPose(Vector3 position, Vector3 eulerAngles, Vector3 scale);

  constexpr Vector3 ApplyToVector(Vector3 vector) const {
    return XAxis * vector.X + YAxis * vector.Y + ZAxis * vector.Z;
  }
  constexpr Vector3 ApplyToPoint(Vector3 point) const { return ApplyToVector(point) + Origin; }

  // The upright bounds of the transformed rectangle.
  Rect ApplyToRect(const Rect& rect) const;

  // First `inner`, then this.
  constexpr Affine operator*(const Affine& inner) const {
    return {ApplyToVector(inner.XAxis), ApplyToVector(inner.YAxis), ApplyToVector(inner.ZAxis),
            ApplyToPoint(inner.Origin)};
  }

  // An axis of length zero stays collapsed, so the result is always finite.
  Affine Inverse() const;

  Vector3 Scale() const;  // A mirror shows as a negative X.
  Vector3 EulerAngles() const;
};

}  // namespace Tidewell
