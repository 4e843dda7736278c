/*
 * Sends an element back and forth across an area along random zig-zag paths. StartMovement keeps
 * the bounds and pace and begins a crossing; a crossing builds a path from where the element
 * stands, follows it with a tween, and begins the next one when that tween completes. On each
 * tween update the art is turned by how far the element has moved since the update before.
 */
#include "game/location/scenery/peripheral_element.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/loop/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

namespace Tidewell {
namespace {

// A step is this share of _stepX plus a random part of up to StepDeltaMax: with _stepX at 1, from
// 0.8 to 1.2.
constexpr float ShortestStep = 0.8f;
constexpr float StepDeltaMax = 0.4f;

float GetPathDistance(const std::vector<Vector3>& points) {
  float distance = 0;
  for (size_t index = 1; index < points.size(); ++index) distance += Distance(points[index - 1], points[index]);
  return distance;
}

// Each stretch as its end, and control points a quarter of the way in from either side.
std::vector<Vector3> PointsToBezier(const std::vector<Vector3>& points) {
  // The start itself is left out: a stretch from x 0 to x 4 becomes 4, 1, 3.
  std::vector<Vector3> curve;
  for (size_t index = 1; index < points.size(); ++index)
    for (const float share : {1.0f, 0.25f, 0.75f}) curve.push_back(Lerp(points[index - 1], points[index], share));
  return curve;
}

}  // namespace

REGISTER_STORED(PeripheralElement);

void PeripheralElement::StartMovement(const Rect& areaBounds, float minimalDuration, float speed) {
  _areaBounds = areaBounds;
  _minimalDuration = minimalDuration;
  _speed = speed;
  // Set before the tween starts, so that the first heading is measured from here and not from a
  // stale place.
  _previousPosition = Owner()->Position().XY();
  Cross();
}

void PeripheralElement::OnDisable() {
  if (_tween) _tween->Kill();
}

void PeripheralElement::Cross() {
  const std::vector<Vector3> points = CreatePath();
  // A path 30 long at speed 2 takes 15, unless the minimal duration is longer. The length is that
  // of the straight stretches, also when the tween follows a curve.
  const float duration = std::max(_minimalDuration, GetPathDistance(points) / _speed);
  _tween =
      Tweens::Path(Owner(), _pathType == PathType::CubicBezier ? PointsToBezier(points) : points, duration, _pathType)
          ->SetEase(Easing::Linear)
          ->OnUpdate(Bind(this, &PeripheralElement::RotatePart))
          ->OnComplete(Bind(this, &PeripheralElement::Cross));
}

std::vector<Vector3> PeripheralElement::CreatePath() const {
  Random& random = Engine::Current().GetRandom();
  const Vector3 start = Owner()->Position();
  // The goal is the side farther from the element, so a finished crossing turns round by itself.
  const float direction = start.X < _areaBounds.Center().X ? 1 : -1;
  const float goal = direction > 0 ? _areaBounds.Max().X : _areaBounds.X;
  // The floor keeps a zero or negative _stepX from stalling the loop below.
  const float step = std::max(_stepX, 0.01f);

  std::vector<Vector3> points{start};
  do {
    float x = points.back().X + direction * step * (ShortestStep + random.Range(0.0f, StepDeltaMax));
    // A remainder too short for another step is joined to this one, and an overshoot is pulled
    // back: with step 1 and goal 10, both 9.5 and 10.3 become 10. Assigning the goal itself lets
    // the loop test for exact equality.
    if ((goal - x) * direction < ShortestStep * step) x = goal;
    points.emplace_back(x, random.Range(_areaBounds.Y, _areaBounds.Max().Y), start.Z);
  } while (points.back().X != goal);
  return points;
}

// Art that would go backwards is mirrored, and then tilted along the way.
void PeripheralElement::RotatePart() {
  const Vector2 position = Owner()->Position().XY();
  const Vector2 heading = position - std::exchange(_previousPosition, position);
  // Without movement there is no direction, so the last rotation stays.
  if (heading == Vector2{}) return;
  // The absolute X keeps the tilt between -90 and 90 degrees; left or right is left to the
  // mirroring.
  const float climb = std::atan2(heading.Y, std::abs(heading.X)) / DegreesToRadians;
  const bool isMirrored = (heading.X > 0) != _initiallyLooksRight;
  Owner()->SetLocalEulerAngles({0, isMirrored ? 180.0f : 0, _initiallyLooksRight ? climb : -climb});
}

}  // namespace Tidewell
