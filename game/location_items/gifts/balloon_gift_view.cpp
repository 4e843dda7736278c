/*
 * Shows the gift balloon by switching its collider, renderer and skeleton animation. Each trigger
 * first cancels the step that the one before left pending, then sets the look, and the fly-in and
 * the opening schedule one delayed step of their own.
 */
#include "game/location_items/gifts/balloon_gift_view.h"

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/world/collider.h"
#include "game/core/scene/component_waits.h"

namespace Tidewell {

REGISTER_STORED(BalloonGiftView);

void BalloonGiftView::TriggerFlyIn() {
  // Without this, the delayed step of an earlier opening could hide the balloon in mid-flight.
  StopTimer();
  // TriggerDisabled switches the whole object off, so it has to be on again before anything can
  // show.
  Owner()->SetActive(true);
  // The collider stays off during the flight and comes on after _flyInDuration, when the balloon
  // has reached its place.
  SetLook(false, true);
  if (const auto state = GetAnimationState()) state->SetAnimation(0, _flyAnimationName, true);
  StartTimer(_flyInDuration, Bind(this, [this] {
               // The wait is over, so it is dropped here and a later StopTimer has nothing to
               // cancel.
               _pendingStep.reset();
               if (_collider) _collider->SetEnabled(true);
             }));
  FlyIn();
}

void BalloonGiftView::TriggerIdle() {
  StopTimer();
  SetLook(true, true);
  if (const auto state = GetAnimationState()) state->SetAnimation(0, _flyAnimationName, true);
}

void BalloonGiftView::TriggerOpen() {
  StopTimer();
  SetLook(false, true);
  // Played once, not looped; the renderer goes off when the opening duration has passed.
  if (const auto state = GetAnimationState()) state->SetAnimation(0, _openingAnimationName, false);
  StartTimer(_openingAnimationDuration, Bind(this, [this] {
               _pendingStep.reset();
               if (_renderer) _renderer->SetEnabled(false);
             }));
}

void BalloonGiftView::TriggerDisabled() {
  StopTimer();
  SetLook(false, false);
  Owner()->SetActive(false);
}

Ref<AnimationState> BalloonGiftView::GetAnimationState() const {
  return _skeletonAnimation ? _skeletonAnimation->State() : nullptr;
}

void BalloonGiftView::SetLook(bool colliderOn, bool rendererOn) {
  if (_collider) _collider->SetEnabled(colliderOn);
  if (_renderer) _renderer->SetEnabled(rendererOn);
}

// The balloon comes from the start point down to where it floats. A second fly-in ends at the same place, not where
// the first one had got to.
void BalloonGiftView::FlyIn() {
  const Ref<SceneObject> preview = Preview();
  const Ref<SceneObject> start = _flyInOffset.Lock();
  if (!preview || !start) return;
  // Only the first fly-in records the place, before the preview is moved to the start point.
  if (!_restPosition) _restPosition = preview->LocalPosition();
  preview->SetPosition(start->Position());
  Tweens::LocalMove(preview, *_restPosition, _flyInDuration);
}

void BalloonGiftView::StartTimer(float seconds, Action action) {
  _pendingStep = WaitForSeconds(this, seconds, std::move(action));
}

void BalloonGiftView::StopTimer() {
  if (_pendingStep) std::exchange(_pendingStep, std::nullopt)->Cancel();
}

}  // namespace Tidewell
