/*
 * Moves a value along a path and reports the waypoints passed on the way, each once per pass.
 */
#include "engine/tween/path_tween.h"

namespace Tidewell {

PathTween::PathTween(std::function<Vector3()> get, std::function<void(Vector3)> set, std::vector<Vector3> points,
                     float duration, PathType type, int resolution)
    : Tween(duration),
      _get(std::move(get)),
      _set(std::move(set)),
      _points(std::move(points)),
      _type(type),
      _resolution(resolution) {}

void PathTween::Show(float progress, Way way) {
  const uint32_t revision = Revision();
  const int reached = _path.value().LastWaypointAt(progress);
  _set(_path->PointAt(progress));
  // Lowered without callbacks, so the waypoints are reported again on the next way forward.
  if (way == Way::Backward) _lastWaypoint = reached;
  // A frame from waypoint 1 to 4 reports 2, 3 and 4, unless a callback takes over the tween.
  while (revision == Revision() && _lastWaypoint < reached) {
    ++_lastWaypoint;
    if (const auto callback = _onWaypoint) callback(_lastWaypoint);
  }
}

void PathTween::ShowStart() {
  Tween::ShowStart();
  _lastWaypoint = -1;
}

void PathTween::Release() { _onWaypoint = nullptr; }

}  // namespace Tidewell
