#pragma once

#include "base/math/rect.h"
#include "base/object/enum.h"

namespace Tidewell {

enum class SortType { Point, Line, Triangle };
ENUM_NAMES(SortType, Point, Line, Triangle);

// Where something stands on the ground, and what it covers on the screen. A triangle's third point is its apex.
struct SortingElementData {
  Rect WorldSizeRect;
  SortType Type = SortType::Line;
  Vector2 SortingPoint1;
  Vector2 SortingPoint2;
  Vector2 SortingPoint3;
  float SortingCenterOffset = 0.5f;
};

// Which of two things is nearer to the viewer: 1 for the first, -1 for the second, 0 for neither.
namespace SortUtility {

int Compare(const SortingElementData& first, const SortingElementData& second);
int ComparePointAndLine(Vector2 point, Vector2 from, Vector2 to);

// Rectangles that touch overlap.
bool HasIntersection(const Rect& first, const Rect& second);

}  // namespace SortUtility
}  // namespace Tidewell
