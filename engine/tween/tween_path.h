#pragma once

#include <vector>

#include "base/math/vector.h"
#include "base/object/enum.h"

namespace Tidewell {

// For CubicBezier the points come in threes: the waypoint, then the two control points on the way to it.
enum class PathType { Linear, CatmullRom, CubicBezier };
ENUM_NAMES(PathType, Linear, CatmullRom, CubicBezier);

// A line or curve from a start through waypoints, measured so that it can be walked at an even speed. The start is
// waypoint 0, and a first point that lies on it is not counted again.
class TweenPath {
public:
  // `resolution` is the number of pieces in which the curve between two waypoints is measured.
  TweenPath(Vector3 start, const std::vector<Vector3>& points, PathType type, int resolution);

  // By the share of the whole length.
  Vector3 PointAt(float progress) const;
  int LastWaypointAt(float progress) const;

private:
  struct Segment {
    Vector3 From, FirstControl, SecondControl, To;

    Vector3 At(float amount) const;
  };

  void AddBezierSegments(const std::vector<Vector3>& points);
  void AddSegmentsThrough(std::vector<Vector3> points, PathType type);
  float PlaceAt(float progress) const;

  Vector3 _start;
  int _resolution;
  std::vector<Segment> _segments;
  std::vector<float> _distances{0};  // From the start to the end of each piece.
};

}  // namespace Tidewell
