/*
 * Starts and stops the effects of a tap with the tuning kept in each effect. The stroke shows or
 * hides a shared ClickSelection, while the others pass their target to TweenUtility. Nothing here
 * records what is playing, so Stop has to be given the same target as Play.
 */
#include "game/location/input/appliances/input_animations.h"

#include "engine/scene/scene_object.h"
#include "game/core/animation/tween_utility.h"
#include "game/location/input/interaction/click_selection.h"
#include "game/location/input/interaction/selected_view.h"
#include "game/location/objects/location_object.h"

namespace Tidewell {

void StrokeInputAnimation::Play(const ISelectedView& view, const Ref<ILocationGrid>& grid) const {
  // An object without dimensions has no footprint to outline, and the outline is then left as it
  // was. Otherwise the result of UpdateStroke decides whether the outline shows, so false hides
  // it.
  if (const auto object = As<IDimensionalLocationObject>(view.GetLocationObject()))
    _clickSelection->SetVisible(_clickSelection->UpdateStroke(view.WorldPosition(), *grid, object->Dimensions()));
}

void StrokeInputAnimation::Stop() const {
  if (Alive(_clickSelection)) _clickSelection->SetVisible(false);
}

void OneTimeJumpInputAnimation::Play(const Ref<SceneObject>& target) const {
  TweenUtility::DoClickJump(target, _jumpHeight, _jumpDuration);
}

void OneTimePunchInputAnimation::Play(const Ref<SceneObject>& target) const {
  TweenUtility::DoClickPunch(target, _firstPunchScale, _nextPunchScale, _punchDuration);
}

void ContinuousPunchInputAnimation::Play(const Ref<SceneObject>& target) const {
  TweenUtility::DoPunchStart(target, _punchScale, _punchDuration, false);
}

void ContinuousPunchInputAnimation::Stop(const Ref<SceneObject>& target) const {
  // The target may have been destroyed while the punch was running.
  if (Alive(target)) TweenUtility::DoPunchStop(target);
}

void ContinuousBlinkInputAnimation::Play(const Ref<SceneObject>& target) const {
  TweenUtility::DoBlinkStart(target, _color, _duration);
}

void ContinuousBlinkInputAnimation::Stop(const Ref<SceneObject>& target) const {
  if (Alive(target)) TweenUtility::DoBlinkStop(target);
}

}  // namespace Tidewell
