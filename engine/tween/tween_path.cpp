/*
 * Turns waypoints into cubic Bezier segments and measures them, so that a share of the whole
 * length leads back to a point. The constructor builds the segments first and then adds a running
 * total for each measured piece; the queries search those totals and change nothing. Lines and
 * Catmull-Rom curves become Bezier segments as well, so one formula serves every path type.
 */
#include "engine/tween/tween_path.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "base/math/scalar.h"

namespace Tidewell {

TweenPath::TweenPath(Vector3 start, const std::vector<Vector3>& points, PathType type, int resolution)
    : _start(start), _resolution(std::max(resolution, 1)) {
  if (type == PathType::CubicBezier)
    AddBezierSegments(points);
  else
    AddSegmentsThrough(points, type);

  const auto pieces = static_cast<float>(_resolution);
  for (const Segment& segment : _segments)
    for (float piece = 0; piece < pieces; ++piece)
      _distances.push_back(_distances.back() + Distance(segment.At(piece / pieces), segment.At((piece + 1) / pieces)));
}

Vector3 TweenPath::PointAt(float progress) const {
  if (_segments.empty()) return _start;
  const float place = PlaceAt(progress);
  // At the very end the place equals the number of segments, so the index is held back: of three
  // segments, place 3 gives index 2 and amount 1.
  const size_t index = std::min(static_cast<size_t>(FloorToInt(place)), _segments.size() - 1);
  return _segments[index].At(place - static_cast<float>(index));
}

int TweenPath::LastWaypointAt(float progress) const { return FloorToInt(PlaceAt(progress)); }

Vector3 TweenPath::Segment::At(float amount) const {
  const float rest = 1 - amount;
  return From * (rest * rest * rest) + (FirstControl * rest + SecondControl * amount) * (3 * rest * amount) +
         To * (amount * amount * amount);
}

void TweenPath::AddBezierSegments(const std::vector<Vector3>& points) {
  if (points.size() % 3 != 0) throw Error("A Bezier path takes three points for each waypoint.");
  for (size_t index = 0; index < points.size(); index += 3)
    _segments.push_back({index == 0 ? _start : points[index - 3], points[index + 1], points[index + 2], points[index]});
}

// Straight lines and Catmull-Rom curves are both Bezier curves with the right control points.
void TweenPath::AddSegmentsThrough(std::vector<Vector3> points, PathType type) {
  if (points.empty() || Distance(points.front(), _start) > 1e-4f) points.insert(points.begin(), _start);
  for (size_t index = 0; index + 1 < points.size(); ++index) {
    const Vector3 from = points[index];
    const Vector3 to = points[index + 1];
    const bool isCurved = type == PathType::CatmullRom;
    // Inner waypoints take half the way between their neighbours as tangent, the same on both
    // sides, so the curve has no kink: through 0, 3 and 9 it is 4.5 at 3. The outer ends lack a
    // neighbour and use the straight way.
    const Vector3 leaving = isCurved && index > 0 ? (to - points[index - 1]) / 2 : to - from;
    const Vector3 arriving = isCurved && index + 2 < points.size() ? (points[index + 2] - from) / 2 : to - from;
    _segments.push_back({from, from + leaving / 3, to - arriving / 3, to});
  }
}

// In waypoints: 1.5 is halfway between the second and the third.
float TweenPath::PlaceAt(float progress) const {
  const float distance = Clamp01(progress) * _distances.back();
  // The first total beyond the distance ends the piece, so pieces without length are skipped and
  // the interpolation has a real span. At resolution 10, halfway through piece 14 is place 1.45.
  const auto end = std::ranges::upper_bound(_distances, distance);
  if (end == _distances.end()) return static_cast<float>(_segments.size());
  const auto piece = static_cast<float>(end - _distances.begin() - 1);
  return (piece + InverseLerp(*(end - 1), *end, distance)) / static_cast<float>(_resolution);
}

}  // namespace Tidewell
