/*
 * Shows the boat arriving, idle, leaving or hidden by switching its collider, renderer and
 * animations. Each Trigger method first cancels the step left by the one before, so that a late
 * callback cannot change the new look.
 */
#include "game/cups/daily_boat_view.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/messages/other_messages.h"
#include "game/core/scene/component_waits.h"

namespace Tidewell {

REGISTER_STORED(DailyBoatView);

void DailyBoatView::TriggerArrive() {
  StopTimer();
  // TriggerDisabled may have switched the object off.
  Owner()->SetActive(true);
  // The collider stays off until OnArrived, when the arrival's time is up.
  SetLook(false, true);
  PlayAnimations(GetAnimationState(), true, {_arriveAnimationName, _idleAnimationName});
  StartTimer(_arriveAnimationDuration, Bind(this, &DailyBoatView::OnArrived));
}

void DailyBoatView::OnArrived() {
  // The wait is over, so StopTimer must find nothing to cancel.
  _pendingStep.reset();
  if (_collider) _collider->SetEnabled(true);
  Message::Other::Event::Publish("client_arrived_daily_gift_boat");
}

void DailyBoatView::TriggerIdle() {
  StopTimer();
  Owner()->SetActive(true);
  SetLook(true, true);
  PlayAnimations(GetAnimationState(), true, {_idleAnimationName});
}

void DailyBoatView::TriggerAway() {
  StopTimer();
  SetLook(false, true);
  PlayAnimations(GetAnimationState(), false, {_awayAnimationName});
  StartTimer(_awayAnimationDuration, Bind(this, [this] {
               _pendingStep.reset();
               // Hidden only once the departure has had its time; the object itself stays active,
               // unlike in TriggerDisabled.
               if (_renderer) _renderer->SetEnabled(false);
             }));
}

void DailyBoatView::TriggerDisabled() {
  StopTimer();
  SetLook(false, false);
  Owner()->SetActive(false);
}

Ref<AnimationState> DailyBoatView::GetAnimationState() const {
  return _skeletonAnimation ? _skeletonAnimation->State() : nullptr;
}

void DailyBoatView::SetLook(bool colliderOn, bool rendererOn) {
  if (_collider) _collider->SetEnabled(colliderOn);
  if (_renderer) _renderer->SetEnabled(rendererOn);
}

void DailyBoatView::StartTimer(float seconds, Action action) {
  _pendingStep = WaitForSeconds(this, seconds, std::move(action));
}

void DailyBoatView::StopTimer() {
  // The field is emptied before Cancel runs, so a second call does nothing.
  if (_pendingStep) std::exchange(_pendingStep, std::nullopt)->Cancel();
}

}  // namespace Tidewell
