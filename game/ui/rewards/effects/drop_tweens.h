#pragma once

#include "base/events/bind.h"
#include "base/math/vector.h"
#include "base/stored/asset.h"
#include "base/stored/stored.h"
#include "engine/tween/easing.h"
#include "game/ui/tweens/tweens_disposer.h"

namespace Tidewell {

class SceneObject;
class Tween;

// Moves objects of the interface over the map, on which they stay while it scrolls. An object's position is taken for
// a point of the map. Of the two callbacks of a play, exactly one is called. Times are seconds.
class MapDropTween : public Asset {
public:
  void Play(const Ref<SceneObject>& object, Action onComplete, Action onKill);
  // Every drop of this asset, whoever started it.
  void Kill() { _tweensDisposer.KillAll(); }

protected:
  // The object stands under the map's origin by now.
  virtual Ref<Tween> Drop(const Ref<SceneObject>& object, Vector3 mapPoint) const = 0;

  float _moveOffset = 4;  // In units of the map.

private:
  TweensDisposer _tweensDisposer;

  STORED(MapDropTween, Asset, _moveOffset);
};

// A hop to a random spot nearby, while the object rights itself and grows.
class DropTween final : public MapDropTween {
  Ref<Tween> Drop(const Ref<SceneObject>& object, Vector3 mapPoint) const override;

  float _aDuration = 0.3f;
  float _aCooldown = 0.2f;
  float _bDuration = 0.3f;
  float _bCooldown = 0.2f;
  Easing _moveFirstEase = Easing::OutSine;
  Easing _moveSecondEase = Easing::InSine;
  float _rotationZ = 180;
  Easing _rotationEase = Easing::OutElastic;
  float _scale = 0.7f;
  Easing _scaleEase = Easing::OutElastic;

  STORED(DropTween, MapDropTween, _aDuration, _aCooldown, _bDuration, _bCooldown, _moveFirstEase, _moveSecondEase,
         _rotationZ, _rotationEase, _scale, _scaleEase);
};

// A fall from above. It takes ten times the duration, which is the time that the object is seen for.
class DropDownTween final : public MapDropTween {
public:
  float Duration() const { return _duration; }

private:
  Ref<Tween> Drop(const Ref<SceneObject>& object, Vector3 mapPoint) const override;

  float _duration = 0.3f;

  STORED(DropDownTween, MapDropTween, _duration);
};

// Lists a running tween, so that the disposer can kill it. Exactly one of the callbacks is called.
void WatchTween(const Ref<Object>& owner, TweensDisposer& disposer, const Ref<Tween>& tween, Action onComplete,
                Action onKill);

}  // namespace Tidewell
