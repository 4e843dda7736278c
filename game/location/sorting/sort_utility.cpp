/*
 * Answers which of two map elements stands nearer to the viewer, from their points on the ground.
 * Compare first puts the pair in order of type, so each mix of point, line and triangle is handled
 * in one direction only, then hands it to the rule for that mix. For points and lines a smaller Y
 * is nearer; triangles are ranked by a key of their own.
 */
#include "game/location/sorting/sort_utility.h"

#include <algorithm>

namespace Tidewell::SortUtility {
namespace {

int CompareNumbers(float first, float second) { return (first > second) - (first < second); }

float GetCenterHeight(const SortingElementData& line) {
  return (line.SortingPoint1.Y + line.SortingPoint2.Y) * line.SortingCenterOffset;
}

float TriangleKey(const SortingElementData& element) {
  return GetCenterHeight(element) * (element.SortingPoint1.Y + element.SortingPoint2.Y);
}

// 0 when the ends of `line` lie on different sides of `other`.
int SideOfLine(const SortingElementData& line, const SortingElementData& other) {
  return (ComparePointAndLine(line.SortingPoint1, other.SortingPoint1, other.SortingPoint2) +
          ComparePointAndLine(line.SortingPoint2, other.SortingPoint1, other.SortingPoint2)) /
         2;
}

int CompareLineAndLine(const SortingElementData& first, const SortingElementData& second) {
  // Each line is judged against the other. One wholly below the other scores 1 - (-1) = 2, clamped
  // to 1; lines that cross score 0, and then the one with the lower centre is nearer.
  const int verdicts = SideOfLine(first, second) - SideOfLine(second, first);
  return verdicts != 0 ? std::clamp(verdicts, -1, 1) : CompareNumbers(GetCenterHeight(second), GetCenterHeight(first));
}

Vector2 PointOnLine(Vector2 from, Vector2 to, Vector2 point) {
  const Vector2 direction = from - to;
  // The foot of the perpendicular, which may lie beyond the ends. A line of no length answers
  // `to`, as the division would be by zero.
  return direction == Vector2{} ? to : to + direction * (Dot(point - to, direction) / direction.SquaredLength());
}

// The edges are outside.
bool PointInTriangle(Vector2 point, const SortingElementData& triangle) {
  const auto turn = [point](Vector2 from, Vector2 to) {
    return CompareNumbers((to.X - from.X) * (point.Y - from.Y), (to.Y - from.Y) * (point.X - from.X));
  };
  // Inside, all three turns agree, whichever way the corners wind; a point on an edge has a turn
  // of 0 and cannot reach 3.
  const int turns = turn(triangle.SortingPoint1, triangle.SortingPoint2) +
                    turn(triangle.SortingPoint2, triangle.SortingPoint3) +
                    turn(triangle.SortingPoint3, triangle.SortingPoint1);
  return turns == 3 || turns == -3;
}

int CompareTriangleAndNot(const SortingElementData& triangle, const SortingElementData& other) {
  const Vector2 apex = triangle.SortingPoint3;
  const int side = apex.Y < PointOnLine(triangle.SortingPoint1, triangle.SortingPoint2, apex).Y ? 1 : -1;
  if (PointInTriangle(other.SortingPoint1, triangle) || PointInTriangle(other.SortingPoint2, triangle)) return side;
  const int byKey = CompareNumbers(TriangleKey(triangle), TriangleKey(other));
  return byKey != 0 ? byKey : side;
}

}  // namespace

int Compare(const SortingElementData& first, const SortingElementData& second) {
  // Swaps at most once. The cases below rely on the first type being the greater or an equal one.
  if (first.Type < second.Type) return -Compare(second, first);
  if (first.Type == SortType::Point) return second.SortingPoint1.Y <= first.SortingPoint1.Y ? -1 : 1;
  if (second.Type == SortType::Triangle) return CompareNumbers(TriangleKey(first), TriangleKey(second));
  if (first.Type == SortType::Triangle) return CompareTriangleAndNot(first, second);
  if (second.Type == SortType::Line) return CompareLineAndLine(first, second);
  return -ComparePointAndLine(second.SortingPoint1, first.SortingPoint1, first.SortingPoint2);
}

int ComparePointAndLine(Vector2 point, Vector2 from, Vector2 to) {
  if (point.Y > from.Y && point.Y > to.Y) return -1;
  if (point.Y < from.Y && point.Y < to.Y) return 1;
  // The line's height at the point's X: for a line from (0,0) to (4,4) and the point (1,2) the
  // share is 0.25 and the height 1, so the point is behind. A vertical line is taken at its
  // middle.
  const float share = from.X == to.X ? 0.5f : (point.X - from.X) / (to.X - from.X);
  return point.Y < LerpUnclamped(from.Y, to.Y, share) ? 1 : -1;
}

bool HasIntersection(const Rect& first, const Rect& second) {
  return first.X <= second.Max().X && second.X <= first.Max().X && first.Y <= second.Max().Y &&
         second.Y <= first.Max().Y;
}

}  // namespace Tidewell::SortUtility
