#pragma once

#include <vector>

#include "base/math/vector.h"
#include "base/stored/asset.h"
#include "engine/scene/component.h"
#include "engine/tween/easing.h"

namespace Tidewell {

class SwayingTweenTarget;

// Sways any number of objects in step, with one tween that runs while any of them is enabled.
class SwayingTween final : public Asset {
public:
  void AddTarget(const Ref<SwayingTweenTarget>& target);
  void RemoveTarget(const Ref<SwayingTweenTarget>& target);

private:
  void Sway(float t);

  Vector3 _positionOffset{0, 0.06f, 0};
  Vector3 _scaleOffset{0, 0.08f, 0};
  Vector3 _rotationOffset{0, 0.08f, 0};
  Easing _animationEase = Easing::InOutSine;
  float _minDuration = 1.8f;
  float _maxDuration = 2;
  std::vector<Ref<SwayingTweenTarget>> _targets;

  STORED(SwayingTween, Object, _positionOffset, _scaleOffset, _rotationOffset, _animationEase, _minDuration,
         _maxDuration);
};

class SwayingTweenTarget final : public Component {
public:
  // The position and the scale count from what they were at first; the rotation replaces the object's.
  void ApplyOffsets(Vector2 position, Vector3 scale, Vector3 rotation) const;

private:
  void OnAwake() override;
  void OnEnable() override { _swayingTween->AddTarget(this); }
  void OnDisable() override { _swayingTween->RemoveTarget(this); }

  Ref<SwayingTween> _swayingTween;
  Vector2 _localPosition;
  Vector3 _localScale;

  STORED(SwayingTweenTarget, Component, _swayingTween);
};

}  // namespace Tidewell
