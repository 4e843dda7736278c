#pragma once

#include "engine/tween/tween.h"
#include "engine/tween/tween_path.h"

namespace Tidewell {

// Moves a position along a path that starts wherever the position is when the tween begins.
class PathTween final : public Tween {
public:
  PathTween(std::function<Vector3()> get, std::function<void(Vector3)> set, std::vector<Vector3> points, float duration,
            PathType type, int resolution);

  // Called for every waypoint that is reached on the way forward, however short the frame; the start is 0.
  Ref<PathTween> OnWaypointChange(std::function<void(int)> callback) { return With(_onWaypoint, std::move(callback)); }

private:
  void Begin() override { _path.emplace(_get(), _points, _type, _resolution); }
  void Show(float progress, Way way) override;
  void ShowStart() override;
  void Release() override;

  std::function<Vector3()> _get;
  std::function<void(Vector3)> _set;
  std::function<void(int)> _onWaypoint;
  std::vector<Vector3> _points;
  PathType _type;
  int _resolution;
  std::optional<TweenPath> _path;
  int _lastWaypoint = -1;
};

}  // namespace Tidewell
