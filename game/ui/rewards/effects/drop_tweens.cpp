/*
 * Plays a drop over the map as one chain. Play moves the object under the map's origin, the
 * subclass's Drop sets the starting pose and builds the tween, and WatchTween lists that tween in
 * the asset's disposer. A tween that ends by itself and one that is killed both pass through the
 * disposer, which picks the callback. Either callback first puts the object back under its old
 * parent at its old scale.
 */
#include "game/ui/rewards/effects/drop_tweens.h"

#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/core/session/session.h"
#include "game/location/camera/snapped_to_location.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

namespace {

Ref<SnappedToLocation> MapOrigin() { return Session::Service::Get<IUiService>()->GetSnappedToLocation(); }

Vector3 OverMap(Vector3 mapPoint) { return MapOrigin()->GetUiLocalPosition(mapPoint); }

float RandomShare() { return Engine::Current().GetRandom().Range(0.0f, 1.0f); }

}  // namespace

void WatchTween(const Ref<Object>& owner, TweensDisposer& disposer, const Ref<Tween>& tween, Action onComplete,
                Action onKill) {
  const int id = disposer.AddTweenDisposer([tween, onComplete, onKill](bool kill) {
    if (!kill) return onComplete();
    // The handler is cleared first, since killing the tween with it in place would dispose of the
    // same id again.
    tween->OnKill(nullptr)->Kill();
    onKill();
  });
  // Held weakly, because the tween keeps this handler and a strong reference would make it own
  // itself.
  tween->OnKill(
      Bind(owner, [&disposer, id, ended = Weak<Tween>(tween)] { disposer.DisposeTween(id, !ended->IsComplete()); }));
}

void MapDropTween::Play(const Ref<SceneObject>& object, Action onComplete, Action onKill) {
  // Parent and scale are captured here, before SetParent and Drop change them. The rotation is not
  // put back.
  const auto putBackThen = [object, parent = object->Parent(), scale = object->LocalScale()](Action next) -> Action {
    return [=] {
      if (Alive(object) && Alive(parent)) {
        object->SetParent(parent);
        object->SetLocalScale(scale);
      }
      next();
    };
  };
  // Read before the new parent is set, which does not keep the world pose.
  const Vector3 mapPoint = object->Position();
  object->SetParent(MapOrigin()->Owner(), KeepWorldPose::No);
  WatchTween(this, _tweensDisposer, Drop(object, mapPoint), putBackThen(std::move(onComplete)),
             putBackThen(std::move(onKill)));
}

Ref<Tween> DropTween::Drop(const Ref<SceneObject>& object, Vector3 mapPoint) const {
  // With an offset of 4 the landing lies up to 2 units to either side and 0 to 2 below. Shares of
  // 0.25 and 0.5 give (1, -1).
  const Vector2 landing = mapPoint.XY() + Vector2{0.5f - RandomShare(), -0.5f * RandomShare()} * _moveOffset;
  // The midpoint raised by the full offset: a hop from (0, 0) to (1, -1) peaks at (0.5, 3.5).
  const Vector2 apex = (mapPoint.XY() + landing) / 2 + Vector2{0, _moveOffset};
  // Angles and scale are the targets of the tweens below, so they are read before the starting
  // pose overwrites them.
  const Vector3 angles = object->LocalEulerAngles();
  const Vector3 scale = object->LocalScale();
  object->SetLocalPosition(OverMap(mapPoint));
  // At 180 the starting tilt is between -90 and 90 degrees.
  object->SetLocalEulerAngles({0, 0, (RandomShare() - 0.5f) * _rotationZ});
  object->SetLocalScale(scale * _scale);

  // Turning and growing span both moves and both pauses, 0.3 + 0.2 + 0.3 + 0.2 = 1 second by
  // default.
  const float length = _aDuration + _aCooldown + _bDuration + _bCooldown;
  return New<Sequence>()
      ->Append(Tweens::LocalMove(object, OverMap(apex), _aDuration)->SetEase(_moveFirstEase))
      ->AppendInterval(_aCooldown)
      ->Append(Tweens::LocalMove(object, OverMap(landing), _bDuration)->SetEase(_moveSecondEase))
      ->AppendInterval(_bCooldown)
      ->Insert(0, Tweens::Rotate(object, angles, length)->SetEase(_rotationEase))
      ->Insert(0, Tweens::Scale(object, scale, length)->SetEase(_scaleEase));
}

Ref<Tween> DropDownTween::Drop(const Ref<SceneObject>& object, Vector3 mapPoint) const {
  // Starts straight above the point, so the fall has no sideways movement.
  object->SetLocalPosition(OverMap(mapPoint.XY() + Vector2{0, _moveOffset}));
  object->SetLocalScale(Vector3::One());
  return Tweens::LocalMove(object, OverMap(mapPoint), 10 * _duration);
}

REGISTER_STORED(MapDropTween);
REGISTER_STORED(DropTween);
REGISTER_STORED(DropDownTween);

}  // namespace Tidewell
