/*
 * Declares a view that its owner drives through four Trigger methods, with at most one delayed
 * step pending between them.
 */
#pragma once

#include <optional>

#include "base/async/cancellation.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class AnimationState;
class Collider2D;
class Renderer;
class SkeletonAnimation;

// The boat that brings the cups game: it sails in, lies at the shore, and sails away.
class DailyBoatView final : public ClickableView {
public:
  void TriggerArrive();
  void TriggerIdle();
  void TriggerAway();
  void TriggerDisabled();

  // Null when no skeleton animation is set.
  Ref<AnimationState> GetAnimationState() const;

private:
  void SetLook(bool colliderOn, bool rendererOn);
  // Overwrites _pendingStep without cancelling it, so call StopTimer first.
  void StartTimer(float seconds, Action action);
  void StopTimer();
  void OnArrived();

  Ref<Collider2D> _collider;
  Ref<Renderer> _renderer;
  Ref<SkeletonAnimation> _skeletonAnimation;
  std::string _arriveAnimationName;
  // In seconds. This, and not the end of the animation, decides when OnArrived runs.
  float _arriveAnimationDuration = 0;
  std::string _awayAnimationName;
  float _awayAnimationDuration = 0;
  std::string _idleAnimationName;
  // Empty when no step is awaited. It is left out of the stored fields below.
  std::optional<CancellationSource> _pendingStep;

  STORED(DailyBoatView, ClickableView, _collider, _renderer, _skeletonAnimation, _arriveAnimationName,
         _arriveAnimationDuration, _awayAnimationName, _awayAnimationDuration, _idleAnimationName);
};

}  // namespace Tidewell
