/*
 * Turns angles into directions and rotates vectors by them, with both rotations taking cosine and
 * sine from AngleToVector2.
 */
#include "game/core/math/vector_utility.h"

#include <cmath>

namespace Tidewell {

Vector2 AngleToVector2(float angle) {
  const double radians = angle * DegreesToRadians;
  return {static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
}

Vector2 RotateVector(Vector2 vector, float angle) {
  const auto [cosine, sine] = AngleToVector2(angle);
  return {vector.X * cosine - vector.Y * sine, vector.X * sine + vector.Y * cosine};
}

Vector3 RotateVector(Vector3 vector, Vector3 axis, float angle) {
  const auto [cosine, sine] = AngleToVector2(angle);
  // The cross product of axis and vector: the direction in which the vector starts to turn. For
  // axis Z and vector X it is Y.
  const Vector3 across{axis.Y * vector.Z - axis.Z * vector.Y, axis.Z * vector.X - axis.X * vector.Z,
                       axis.X * vector.Y - axis.Y * vector.X};
  return vector * cosine + across * sine + axis * (Dot(axis, vector) * (1 - cosine));
}

}  // namespace Tidewell
