#pragma once

#include "base/math/scalar.h"
#include "base/math/vector.h"

namespace Tidewell {

// An upright rectangle from its lower left corner; Y points up. In content: [x, y, width, height].
struct Rect {
  float X = 0;
  float Y = 0;
  float Width = 0;
  float Height = 0;

  static constexpr Rect FromMinMax(Vector2 min, Vector2 max) { return {min.X, min.Y, max.X - min.X, max.Y - min.Y}; }
  static constexpr Rect Around(Vector2 center, Vector2 size) {
    return FromMinMax(center - size / 2, center + size / 2);
  }
  static Rect FromJson(const Json& json);

  constexpr Vector2 Min() const { return {X, Y}; }
  constexpr Vector2 Max() const { return {X + Width, Y + Height}; }
  constexpr Vector2 Size() const { return {Width, Height}; }
  constexpr Vector2 Center() const { return Min() + Size() / 2; }

  // The lower and left edges belong to the rectangle, the other two do not.
  constexpr bool Contains(Vector2 point) const {
    return point.X >= X && point.X < X + Width && point.Y >= Y && point.Y < Y + Height;
  }
  constexpr bool Overlaps(const Rect& other) const {
    return other.X < X + Width && X < other.X + other.Width && other.Y < Y + Height && Y < other.Y + other.Height;
  }

  Rect Union(const Rect& other) const;
  Rect Intersection(const Rect& other) const;  // Of size zero when they do not overlap.

  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Tidewell
