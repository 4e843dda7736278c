/*
 * Sways a set of objects from a single endless tween that belongs to the asset. Targets join when
 * enabled and leave when disabled; the first to join starts the tween and the last to leave kills
 * it. Each step gives all targets the same offsets.
 */
#include "game/ui/tweens/swaying_tween.h"

#include <algorithm>

#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

namespace Tidewell {

REGISTER_STORED(SwayingTween);
REGISTER_STORED(SwayingTweenTarget);

void SwayingTween::AddTarget(const Ref<SwayingTweenTarget>& target) {
  if (std::ranges::find(_targets, target) != _targets.end()) return;
  _targets.push_back(target);
  if (_targets.size() > 1) return;
  // Drawn anew whenever the set fills from empty.
  const float duration = Engine::Current().GetRandom().Range(_minDuration, _maxDuration);
  Tweens::To<float>(
      this, [] { return 0.0f; }, [this](float t) { Sway(Clamp01(t)); }, 1, duration)
      ->SetEase(_animationEase)
      ->SetLoops(Tween::Endless, LoopType::Yoyo);
}

void SwayingTween::RemoveTarget(const Ref<SwayingTweenTarget>& target) {
  // Kills only if this very removal emptied the list.
  if (std::erase(_targets, target) > 0 && _targets.empty()) Tweens::Kill(this);
}

void SwayingTween::Sway(float t) {
  for (const auto& target : _targets)
    target->ApplyOffsets(_positionOffset.XY() * t, _scaleOffset * t, _rotationOffset * t);
}

void SwayingTweenTarget::ApplyOffsets(Vector2 position, Vector3 scale, Vector3 rotation) const {
  // Added to the remembered start, not to the current value, so offsets don't pile up: at t 0.5 an
  // offset of 0.06 gives 0.03.
  Owner()->SetLocalPosition(_localPosition + position);
  Owner()->SetLocalScale(_localScale + scale);
  Owner()->SetLocalEulerAngles(rotation);
}

// Must run before the first ApplyOffsets, which counts from these values.
void SwayingTweenTarget::OnAwake() {
  _localPosition = Owner()->LocalPosition().XY();
  _localScale = Owner()->LocalScale();
}

}  // namespace Tidewell
