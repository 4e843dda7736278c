/*
 * Starts tweens of a rectangle's anchored position: an endless one on enabling, a single one at
 * the start.
 */
#include "game/ui/tweens/rect_tweens.h"

#include "engine/loop/engine.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"

namespace Tidewell {

REGISTER_STORED(ShakeTween);
REGISTER_STORED(UiPositionAnimator);

void ShakeTween::OnEnable() {
  // The random delay keeps rectangles that are enabled together from bobbing in step.
  Tweens::AnchorPos(GetRect(), _offset, _duration)
      ->SetDelay(Engine::Current().GetRandom().Range(0.0f, 1.0f))
      ->SetEase(Easing::InOutSine)
      ->SetLoops(Tween::Endless, LoopType::Yoyo);
}

// The loop never finishes by itself, so it has to be killed here.
void ShakeTween::OnDisable() { Tweens::Kill(Owner()); }

void UiPositionAnimator::OnStart() {
  const Ref<RectTransform> rect = GetRect();
  if (!rect) throw NullReferenceError(Owner()->Name() + " has no RectTransform.");
  // The end is fixed now: from (10, 5) with offsets 0 and 20 it is (10, 25).
  Tweens::AnchorPos(rect, rect->AnchoredPosition() + Vector2{XOffset, YOffset}, Duration)
      ->SetDelay(Delay)
      ->SetEase(EaseType);
}

}  // namespace Tidewell
