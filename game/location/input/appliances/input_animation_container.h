/*
 * Holds one instance of each input effect by value and hands them out as const, so appliances can
 * play an effect but not change its tuning. Appliances receive this object when they play and keep
 * only a weak reference to it for the later stop.
 */
#pragma once

#include "game/location/input/appliances/input_animations.h"

namespace Tidewell {

// The click system's effects, and the selection that they play on.
class InputAnimationContainer final : public virtual Object {
public:
  const StrokeInputAnimation& Stroke() const { return _strokeInputAnimation; }
  const OneTimePunchInputAnimation& OneTimePunch() const { return _oneTimePunchInputAnimation; }
  const ContinuousPunchInputAnimation& ContinuousPunch() const { return _continuousPunchInputAnimation; }
  const ContinuousBlinkInputAnimation& ContinuousBlink() const { return _continuousBlinkInputAnimation; }
  const OneTimeJumpInputAnimation& OneTimeJump() const { return _oneTimeJumpInputAnimation; }

  // These two are not in STORED below, so code has to set them before a StrokeAppliance plays.
  Ref<ISelectedView> SelectedView;
  Ref<ILocationGrid> LocationGrid;

private:
  StrokeInputAnimation _strokeInputAnimation;
  OneTimePunchInputAnimation _oneTimePunchInputAnimation;
  ContinuousPunchInputAnimation _continuousPunchInputAnimation;
  ContinuousBlinkInputAnimation _continuousBlinkInputAnimation;
  OneTimeJumpInputAnimation _oneTimeJumpInputAnimation;

  STORED(InputAnimationContainer, Object, _strokeInputAnimation, _oneTimePunchInputAnimation,
         _continuousPunchInputAnimation, _continuousBlinkInputAnimation, _oneTimeJumpInputAnimation);
};

}  // namespace Tidewell
