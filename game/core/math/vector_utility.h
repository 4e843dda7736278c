#pragma once

#include "base/math/rect.h"
#include "base/math/vector.h"

namespace Tidewell {

constexpr Vector3 AlterX(Vector3 vector, float x = 0) { return {x, vector.Y, vector.Z}; }
constexpr Vector3 AlterY(Vector3 vector, float y = 0) { return {vector.X, y, vector.Z}; }
constexpr Vector3 AlterZ(Vector3 vector, float z = 0) { return {vector.X, vector.Y, z}; }

constexpr Vector2 ToVector2xz(Vector3 vector) { return {vector.X, vector.Z}; }
constexpr Vector3 ToVector3xz(Vector2 vector, float y = 0) { return {vector.X, y, vector.Y}; }

// The plane seen from the side: Z is its first axis.
constexpr Vector2 ToVector2yz(Vector3 vector) { return {vector.Z, vector.Y}; }
constexpr Vector3 ToVector3yz(Vector2 vector, float x = 0) { return {x, vector.Y, vector.X}; }

// Both edges are included.
constexpr Vector2 GetClamped(Vector2 point, const Rect& rect) {
  return {Clamp(point.X, rect.X, rect.Max().X), Clamp(point.Y, rect.Y, rect.Max().Y)};
}
constexpr Vector2Int GetClamped(Vector2Int cell, Vector2Int min, Vector2Int max) {
  return {Clamp(cell.X, min.X, max.X), Clamp(cell.Y, min.Y, max.Y)};
}

template <class Vector>
Vector GetClamped(Vector vector, float maxLength) {
  return vector.SquaredLength() > maxLength * maxLength ? vector / vector.Length() * maxLength : vector;
}

// It is the squared distance that must be below the precision.
constexpr bool EqualWithPrecision(Vector2 left, Vector2 right, float precision = 0.001f) {
  return (left - right).SquaredLength() < precision;
}

// Angles are in degrees, counter-clockwise.
Vector2 AngleToVector2(float angle);
Vector2 RotateVector(Vector2 vector, float angle);
Vector3 RotateVector(Vector3 vector, Vector3 axis, float angle);  // The axis is taken as it is, not normalised.

}  // namespace Tidewell
