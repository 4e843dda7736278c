/*
 * Maps a flight's linear progress to an eased share, which the stored kind reads from an animation
 * curve.
 */
#pragma once

#include "base/stored/asset.h"
#include "base/stored/stored.h"
#include "engine/tween/animation_curve.h"

namespace Tidewell {

// Shapes the progress of a flight.
class Ease : public Asset {
public:
  // The flight blends unclamped with this result, so a curve may overshoot its ends.
  virtual float Convert(float t) const = 0;
};

class AnimationCurveEase final : public Ease {
public:
  float Convert(float t) const override { return _animationCurve.Evaluate(t); }

private:
  AnimationCurve _animationCurve = AnimationCurve::Linear();

  STORED(AnimationCurveEase, Object, _animationCurve);
};

}  // namespace Tidewell
