/*
 * Plays the swell that a derived counter asks for when something lands on it, and brings the icon
 * back to its normal size.
 */
#include "game/ui/counters/punching_counter.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"

namespace Tidewell {

void PunchingCounter::DoPunchAnimation(const Ref<SceneObject>& icon) const {
  // Each tween gets half: a duration of 0.15 gives 0.075 up to 1.2 and 0.075 back to 1.
  const float half = _animationDuration / 2;
  New<Sequence>()
      ->Append(Tweens::Scale(icon, _animationScaleModifier, half))
      ->Append(Tweens::Scale(icon, 1, half)->SetEase(Easing::OutElastic))
      ->SetTarget(icon);
}

REGISTER_STORED(PunchingCounter);

}  // namespace Tidewell
