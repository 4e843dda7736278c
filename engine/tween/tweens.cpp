/*
 * Builds tweens for engine objects out of getter and setter pairs. A Property ties such a pair to
 * a weakly held owner and makes a ValueTween for the whole value or for one part of it; most
 * functions only choose the property and the end value. PunchTween computes a fading wave of its
 * own, and Path hands a property to a PathTween. Finding and killing go through the TweenRunner,
 * which holds the running tweens.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/canvas_group.h"
#include "engine/canvas/graphics/graphic.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_runner.h"
#include "engine/world/sprite_renderer.h"

namespace Tidewell::Tweens {
namespace {

// A value behind a getter and a setter.
template <class Owner, class T>
struct Property {
  // Weak, because the tween keeps copies of this property in its getter and setter, which would
  // otherwise keep the owner alive.
  Weak<Owner> Of;
  T (Owner::*Getter)() const;
  void (Owner::*Setter)(T);

  // Both call operators need a living owner. TweenTo makes the owner the target, and a tween is
  // killed when its target is gone.
  T operator()() const { return (*Of.Lock().*Getter)(); }
  void operator()(T value) const { (*Of.Lock().*Setter)(value); }

  // The property is passed twice, as getter and as setter; the call without an argument reads and
  // the one with an argument writes.
  Ref<ValueTween<T>> TweenTo(T end, float duration) const { return To<T>(Of.Lock(), *this, *this, end, duration); }

  template <class Whole>
  Ref<ValueTween<float>> TweenTo(float Whole::* part, float end, float duration) const {
    // Reads the whole value anew for each write, so changes that others make to the other parts
    // survive. If Y went from 5 to 6 since the last frame, setting X to 2 writes 2 and 6. Tweens
    // of X and of Y can therefore run side by side.
    const auto set = [whole = *this, part](float value) {
      T changed = whole();
      changed.*part = value;
      whole(changed);
    };
    return To<float>(Of.Lock(), [whole = *this, part] { return whole().*part; }, set, end, duration);
  }
};

using Pose = Property<SceneObject, Vector3>;

Pose PositionOf(const Ref<SceneObject>& object) { return {object, &SceneObject::Position, &SceneObject::SetPosition}; }

Pose LocalPositionOf(const Ref<SceneObject>& object) {
  return {object, &SceneObject::LocalPosition, &SceneObject::SetLocalPosition};
}

Pose ScaleOf(const Ref<SceneObject>& object) { return {object, &SceneObject::LocalScale, &SceneObject::SetLocalScale}; }

Pose AnglesOf(const Ref<SceneObject>& object) {
  return {object, &SceneObject::LocalEulerAngles, &SceneObject::SetLocalEulerAngles};
}

Property<RectTransform, Vector2> AnchoredPositionOf(const Ref<RectTransform>& rect) {
  return {rect, &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition};
}

template <class Owner>
Property<Owner, Color> ColorOf(const Ref<Owner>& owner) {
  return {owner, &Owner::GetColor, &Owner::SetColor};
}

class PunchTween final : public Tween {
public:
  // Linear, since Show shapes the fading itself and an easing would space the swings unevenly.
  PunchTween(Pose pose, Vector3 punch, float duration, int vibrato, float elasticity)
      : Tween(duration, Easing::Linear),
        _pose(pose),
        _punch(punch),
        _swings(std::max(std::floor(static_cast<float>(vibrato) * duration), 2.0f)),
        _elasticity(elasticity) {}

private:
  // Read after the delay, so the swings go around the value the object has by then.
  void Begin() override { _rest = _pose(); }

  void Show(float progress, Way) override {
    const float swing = progress * _swings;
    // Each swing is half a sine wave, and the factor drops by one step per swing: with four swings
    // the peaks are 1, -0.75, 0.5 and -0.25 of the punch. Elasticity scales only the negative
    // ones, so 0 keeps the value from going past rest to the other side.
    const float wave = std::sin(swing * Pi) * (1 - std::floor(swing) / _swings);
    _pose(_rest + _punch * (wave < 0 ? wave * _elasticity : wave));
  }

  Pose _pose;
  Vector3 _punch;
  // A whole number, so that the sine and the factor are both zero at progress 1 and the rest value
  // comes back. Ten a second for 0.25 seconds gives 2.5, cut to 2; for 0.1 seconds it gives 1,
  // raised to 2.
  float _swings;
  float _elasticity;
  Vector3 _rest;
};

}  // namespace

Ref<ValueTween<Vector3>> Move(const Ref<SceneObject>& object, Vector3 end, float duration) {
  return PositionOf(object).TweenTo(end, duration);
}

Ref<ValueTween<float>> MoveX(const Ref<SceneObject>& object, float end, float duration) {
  return PositionOf(object).TweenTo(&Vector3::X, end, duration);
}

Ref<ValueTween<Vector3>> LocalMove(const Ref<SceneObject>& object, Vector3 end, float duration) {
  return LocalPositionOf(object).TweenTo(end, duration);
}

Ref<ValueTween<float>> LocalMoveY(const Ref<SceneObject>& object, float end, float duration) {
  return LocalPositionOf(object).TweenTo(&Vector3::Y, end, duration);
}

Ref<ValueTween<Vector3>> Scale(const Ref<SceneObject>& object, Vector3 end, float duration) {
  return ScaleOf(object).TweenTo(end, duration);
}

Ref<ValueTween<Vector3>> Scale(const Ref<SceneObject>& object, float end, float duration) {
  return Scale(object, Vector3::One() * end, duration);
}

Ref<ValueTween<Vector3>> Rotate(const Ref<SceneObject>& object, Vector3 end, float duration) {
  return AnglesOf(object).TweenTo(end, duration);
}

Ref<ValueTween<Vector2>> AnchorPos(const Ref<RectTransform>& rect, Vector2 end, float duration) {
  // Replaces the rectangle as target, so that finding or killing by the scene object reaches this
  // tween too.
  return AnchoredPositionOf(rect).TweenTo(end, duration)->SetTarget(rect->Owner());
}

Ref<ValueTween<float>> AnchorPosY(const Ref<RectTransform>& rect, float end, float duration) {
  return AnchoredPositionOf(rect).TweenTo(&Vector2::Y, end, duration)->SetTarget(rect->Owner());
}

Ref<ValueTween<Vector2>> SizeDelta(const Ref<RectTransform>& rect, Vector2 end, float duration) {
  const Property<RectTransform, Vector2> size{rect, &RectTransform::SizeDelta, &RectTransform::SetSizeDelta};
  return size.TweenTo(end, duration)->SetTarget(rect->Owner());
}

Ref<ValueTween<float>> Fade(const Ref<CanvasGroup>& group, float end, float duration) {
  return Property<CanvasGroup, float>{group, &CanvasGroup::Alpha, &CanvasGroup::SetAlpha}.TweenTo(end, duration);
}

Ref<ValueTween<float>> Fade(const Ref<Graphic>& graphic, float end, float duration) {
  // Writes only the alpha and leaves the rest of the colour alone. A Tint writes the whole colour,
  // so on the same owner the two compete for the alpha.
  return ColorOf(graphic).TweenTo(&Color::A, end, duration);
}

Ref<ValueTween<float>> Fade(const Ref<SpriteRenderer>& renderer, float end, float duration) {
  return ColorOf(renderer).TweenTo(&Color::A, end, duration);
}

Ref<ValueTween<Color>> Tint(const Ref<Graphic>& graphic, Color end, float duration) {
  return ColorOf(graphic).TweenTo(end, duration);
}

Ref<ValueTween<Color>> Tint(const Ref<SpriteRenderer>& renderer, Color end, float duration) {
  return ColorOf(renderer).TweenTo(end, duration);
}

Ref<Tween> PunchScale(const Ref<SceneObject>& object, Vector3 punch, float duration, int vibrato, float elasticity) {
  return New<PunchTween>(ScaleOf(object), punch, duration, vibrato, elasticity)->SetTarget(object);
}

Ref<PathTween> Path(const Ref<SceneObject>& object, std::vector<Vector3> points, float duration, PathType type,
                    int resolution) {
  const Pose position = PositionOf(object);
  return New<PathTween>(position, position, std::move(points), duration, type, resolution)->SetTarget(object);
}

std::vector<Ref<Tween>> Find(const TweenId& idOrTarget) { return TweenRunner::Current().Find(idOrTarget); }

void Kill(const TweenId& idOrTarget, bool complete) {
  // Find returns a list of its own that holds references, so callbacks may start or kill tweens
  // during the loop.
  for (const auto& tween : Find(idOrTarget)) tween->Kill(complete);
}

void KillAll() {
  // Works on a copy of the runner's list. It may still contain tweens that were killed in this
  // frame, and those ignore the call.
  for (const auto& tween : TweenRunner::Current().All()) tween->Kill();
}

}  // namespace Tidewell::Tweens
