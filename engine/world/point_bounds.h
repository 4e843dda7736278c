#pragma once

#include <algorithm>
#include <functional>

#include "base/math/rect.h"

namespace Tidewell {

// The smallest rectangle around the points of some items, grown by `margin` on every side.
template <class Items, class PointOf = std::identity>
Rect BoundsOfPoints(const Items& items, float margin = 0, PointOf pointOf = {}) {
  if (items.empty()) return {};
  Vector2 min = std::invoke(pointOf, *items.begin());
  Vector2 max = min;
  for (const auto& item : items) {
    const Vector2 point = std::invoke(pointOf, item);
    min = {std::min(min.X, point.X), std::min(min.Y, point.Y)};
    max = {std::max(max.X, point.X), std::max(max.Y, point.Y)};
  }
  return Rect::FromMinMax(min - Vector2{margin, margin}, max + Vector2{margin, margin});
}

}  // namespace Tidewell
