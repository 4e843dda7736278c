#pragma once

#include "base/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/easing.h"

namespace Tidewell {

// Bobs a rectangle between where it is and an anchored position, for as long as it is enabled.
class ShakeTween final : public Component {
  void OnEnable() override;
  void OnDisable() override;

  Vector2 _offset{0, 20};
  float _duration = 0.8f;

  STORED(ShakeTween, Component, _offset, _duration);
};

// Moves a rectangle once, when it starts.
class UiPositionAnimator final : public Component {
public:
  Easing EaseType = Easing::OutQuad;
  float XOffset = 0;
  float YOffset = 0;
  float Duration = 0;
  float Delay = 0;

private:
  void OnStart() override;

  STORED(UiPositionAnimator, Component, EaseType, XOffset, YOffset, Duration, Delay);
};

}  // namespace Tidewell
