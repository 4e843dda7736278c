#pragma once

#include "base/events/bind.h"
#include "base/math/vector.h"
#include "game/ui/rewards/effect_delay.h"
#include "game/ui/tweens/ease.h"
#include "game/ui/tweens/tweens_disposer.h"

namespace Tidewell {

class SceneObject;

// Flies objects along a curve whose ends are looked up again whenever the camera or an anchor has moved.
class QuadraticBezierCurveTween final : public Asset {
public:
  using PositionGetter = std::function<Vector3()>;

  // Exactly one callback is called: `onKill` after Kill and when the interface goes, otherwise `onComplete`, also when
  // the object is destroyed or the validation refuses. Of the delay, only the turn is waited for here.
  void Play(const Ref<SceneObject>& object, PositionGetter source, PositionGetter target, Action onComplete,
            Action onKill, EffectDelay delay = {}, std::function<bool()> validationCallback = nullptr);

  // Every flight of this asset, whoever started it.
  void Kill() { _tweensDisposer.KillAll(); }

  float Duration() const { return _duration; }

private:
  class Flight;

  Vector2 _offsetRatio{0.5f, 0.5f};  // Where the control point lies between the ends, on each axis.
  float _duration = 1;
  Ref<Ease> _ease;
  TweensDisposer _tweensDisposer;

  STORED(QuadraticBezierCurveTween, Object, _offsetRatio, _duration, _ease);
};

}  // namespace Tidewell
