#pragma once

#include "base/math/color.h"
#include "engine/tween/path_tween.h"
#include "engine/tween/sequence.h"
#include "engine/tween/value_tween.h"

namespace Tidewell {

class CanvasGroup;
class Graphic;
class RectTransform;
class SceneObject;
class SpriteRenderer;

}  // namespace Tidewell

// Starts and finds tweens. The first argument is the target; for a rectangle, that is its object.
namespace Tidewell::Tweens {

// Any value. The target is kept alive while the getter and the setter run, so they may capture it plainly:
// `Tweens::To<float>(this, [this] { return _zoom; }, [this](float zoom) { SetZoom(zoom); }, 2, 0.5f)`.
template <class T>
Ref<ValueTween<T>> To(const Ref<Object>& target, typename ValueTween<T>::Getter get, typename ValueTween<T>::Setter set,
                      T end, float duration) {
  return New<ValueTween<T>>(std::move(get), std::move(set), end, duration)->SetTarget(target);
}

Ref<ValueTween<Vector3>> Move(const Ref<SceneObject>& object, Vector3 end, float duration);
Ref<ValueTween<float>> MoveX(const Ref<SceneObject>& object, float end, float duration);
Ref<ValueTween<Vector3>> LocalMove(const Ref<SceneObject>& object, Vector3 end, float duration);
Ref<ValueTween<float>> LocalMoveY(const Ref<SceneObject>& object, float end, float duration);
Ref<ValueTween<Vector3>> Scale(const Ref<SceneObject>& object, Vector3 end, float duration);
Ref<ValueTween<Vector3>> Scale(const Ref<SceneObject>& object, float end, float duration);

// The local angles, in degrees and as they stand: from 0 to 360 is a full turn.
Ref<ValueTween<Vector3>> Rotate(const Ref<SceneObject>& object, Vector3 end, float duration);

Ref<ValueTween<Vector2>> AnchorPos(const Ref<RectTransform>& rect, Vector2 end, float duration);
Ref<ValueTween<float>> AnchorPosY(const Ref<RectTransform>& rect, float end, float duration);
Ref<ValueTween<Vector2>> SizeDelta(const Ref<RectTransform>& rect, Vector2 end, float duration);

Ref<ValueTween<float>> Fade(const Ref<CanvasGroup>& group, float end, float duration);
Ref<ValueTween<float>> Fade(const Ref<Graphic>& graphic, float end, float duration);
Ref<ValueTween<float>> Fade(const Ref<SpriteRenderer>& renderer, float end, float duration);
Ref<ValueTween<Color>> Tint(const Ref<Graphic>& graphic, Color end, float duration);
Ref<ValueTween<Color>> Tint(const Ref<SpriteRenderer>& renderer, Color end, float duration);

// Swings out by `punch` and back around the local value, less each time: `vibrato` swings a second, those to the
// other side scaled by `elasticity`.
Ref<Tween> PunchScale(const Ref<SceneObject>& object, Vector3 punch, float duration, int vibrato = 10,
                      float elasticity = 1);

Ref<PathTween> Path(const Ref<SceneObject>& object, std::vector<Vector3> points, float duration,
                    PathType type = PathType::Linear, int resolution = 10);

// The living tweens with that id or target; those inside a sequence are not found.
std::vector<Ref<Tween>> Find(const TweenId& idOrTarget);
void Kill(const TweenId& idOrTarget, bool complete = false);
void KillAll();

}  // namespace Tidewell::Tweens
