/*
 * Declares the balloon's view: the four looks that the gift state asks for, the stored parts and
 * timings behind them, and the one delayed step that can be pending.
 */
#pragma once

#include <optional>

#include "base/async/cancellation.h"
#include "base/math/vector.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class AnimationState;
class Collider2D;
class Renderer;
class SceneObject;
class SkeletonAnimation;

// A gift balloon: it flies in, floats, and opens.
class BalloonGiftView final : public ClickableView {
public:
  void TriggerFlyIn();
  void TriggerIdle();
  void TriggerOpen();
  void TriggerDisabled();

  Ref<AnimationState> GetAnimationState() const;

private:
  void SetLook(bool colliderOn, bool rendererOn);
  void FlyIn();
  void StartTimer(float seconds, Action action);
  void StopTimer();

  Ref<Collider2D> _collider;
  Ref<Renderer> _renderer;
  Ref<SkeletonAnimation> _skeletonAnimation;
  // In seconds. The move and the wait before the collider comes on both use it, so they end
  // together.
  float _flyInDuration = 0;
  Weak<SceneObject> _flyInOffset;  // Where the fly-in starts.
  std::string _flyAnimationName;
  std::string _openingAnimationName;
  float _openingAnimationDuration = 0;
  // Empty when no delayed step is waiting.
  std::optional<CancellationSource> _pendingStep;
  // The floating place in local space, empty until the first fly-in. It is not in the stored list
  // below.
  std::optional<Vector3> _restPosition;

  STORED(BalloonGiftView, ClickableView, _collider, _renderer, _skeletonAnimation, _flyInDuration, _flyInOffset,
         _flyAnimationName, _openingAnimationName, _openingAnimationDuration);
};

}  // namespace Tidewell
