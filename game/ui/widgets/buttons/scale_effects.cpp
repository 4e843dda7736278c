/*
 * Turns press and hover events into short scale tweens, which are started through the input queue.
 */
#include "game/ui/widgets/buttons/scale_effects.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/animation/tween_utility.h"

namespace Tidewell {

REGISTER_STORED(ButtonAnimationModule);
REGISTER_STORED(UiElementHoverEffect);

void ButtonAnimationModule::Animate(Vector2 scale) {
  QueueInput([this, scale] {
    Tweens::Scale(_target ? _target.Lock() : Owner(), Vector3(scale, 1), DURATION)->SetEase(Easing::InOutSine);
  });
}

// Empties the field as it kills, so no ended tween stays referenced.
void UiElementHoverEffect::OnDisable() { SafeKill(std::exchange(_change, nullptr)); }

void UiElementHoverEffect::Animate(Vector2 scale) {
  QueueInput([this, scale] {
    // A quick enter and exit would otherwise leave two tweens pulling at the same scale.
    SafeKill(_change);
    _change = Tweens::Scale(Owner(), Vector3(scale, 1), _duration)->SetEase(_easeType);
  });
}

}  // namespace Tidewell
