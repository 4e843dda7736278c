#pragma once

#include "base/math/rect.h"

namespace Tidewell {

// Where the origin lies in the rectangle, in fractions of its size.
constexpr Vector2 GetPivot(const Rect& rect) { return {-rect.X / rect.Width, -rect.Y / rect.Height}; }

// For rectangles whose X and Y are their centre. Edges that touch count.
class RectUtility {
public:
  static constexpr Vector2 LeftDown(const Rect& rect) { return rect.Min() - rect.Size() / 2; }
  static constexpr Vector2 RightUp(const Rect& rect) { return rect.Min() + rect.Size() / 2; }

  static constexpr bool Intersect(const Rect& rect, const Rect& otherRect) {
    return Touches(rect, LeftDown(otherRect), RightUp(otherRect));
  }
  static constexpr bool IntersectCenterWithLeftDown(const Rect& rectWithCenterPivot,
                                                    const Rect& rectWithLeftDownPivot) {
    return Touches(rectWithCenterPivot, rectWithLeftDownPivot.Min(), rectWithLeftDownPivot.Max());
  }
  static constexpr bool PointInCenteredRect(const Rect& rectWithCenterPivot, Vector3 worldPoint) {
    return Touches(rectWithCenterPivot, worldPoint.XY(), worldPoint.XY());
  }

private:
  static constexpr bool Touches(const Rect& rect, Vector2 min, Vector2 max) {
    return max.X >= LeftDown(rect).X && min.X <= RightUp(rect).X && max.Y >= LeftDown(rect).Y &&
           min.Y <= RightUp(rect).Y;
  }
};

}  // namespace Tidewell
