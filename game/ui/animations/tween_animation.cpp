/*
 * Plays an object's departure: an optional drift and a fade to zero alpha run side by side, and
 * the fade's end calls the callback with the object. Sprites come first, and the skeleton is used
 * only when there are none.
 */
#include "game/ui/animations/tween_animation.h"

#include "engine/animation/skeleton/skeleton.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/world/sprite_renderer.h"

namespace Tidewell {

// Fades the object's sprites, or else its skeleton, and may let it drift away meanwhile.
class DisappearTweenAnimation final : public TweenAnimation {
  void PlayForSceneObject(const Ref<SceneObject>& target, Callback onDone) const override {
    if (_withMove) {
      // Normalizing leaves the length to `_range`: direction {3, 4} with range 2 gives {0.6, 0.8}
      // * 2 = {1.2, 1.6}.
      const Vector2 drift = _direction.Normalized() * _range;
      Tweens::Move(target, target->Position() + Vector3{drift.X, drift.Y, 0}, _duration)->SetEase(_ease);
    }
    // With nothing to fade, the callback runs before this method returns and does not wait for the
    // drift.
    if (const auto fade = StartFades(*target))
      fade->OnComplete([target, onDone] { onDone(target); });
    else
      onDone(target);
  }

  // The first of the fades; null when there is nothing to fade.
  Ref<ValueTween<float>> StartFades(const SceneObject& target) const {
    Ref<ValueTween<float>> first;
    for (const auto& sprite : target.GetComponentsInChildren<SpriteRenderer>()) {
      const auto fade = Tweens::Fade(sprite, 0, _duration);
      // All the fades last `_duration`, so the end of the first can stand for the rest.
      if (!first) first = fade;
    }
    const auto figure = target.GetComponentInChildren<SkeletonAnimation>();
    if (first || !figure) return first;
    const auto skeleton = figure->GetSkeleton();
    return Tweens::To<float>(
        figure, [skeleton] { return skeleton->Alpha(); }, [skeleton](float alpha) { skeleton->SetAlpha(alpha); }, 0,
        _duration);
  }

  bool _withMove = false;
  Vector2 _direction{0, 1};
  float _range = 1;

  STORED(DisappearTweenAnimation, TweenAnimation, _withMove, _direction, _range);
};

REGISTER_STORED(TweenAnimation);
REGISTER_STORED(DisappearTweenAnimation);

}  // namespace Tidewell
