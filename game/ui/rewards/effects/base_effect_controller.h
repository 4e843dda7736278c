#pragma once

#include "base/events/bind.h"
#include "engine/scene/component.h"
#include "game/core/lifetime/clearable.h"
#include "game/core/lifetime/initializable.h"
#include "game/ui/rewards/effect_messages.h"
#include "game/ui/tweens/tweens_disposer.h"

namespace Tidewell {

class BaseAnchorTarget;
class BaseConsumableEffect;
class ConsumableEffectFactory;
class DropDownTween;
class DropTween;
class QuadraticBezierCurveTween;
class Sprite;

// A request for one icon, of a consumable or of another item.
struct EffectRequest {
  // The anchor of the item; there may be none.
  Ref<BaseAnchorTarget> FindAnchor() const;
  void PublishEnd() const;

  Ref<IItemConfig> Config;
  int Count = 0;
  Vector3 WorldPosition;
  EffectDelay Delay;
  Ref<IPredefinedEffectElement> Element;
  ConsumableEffectType Type{};
  bool IsDeferred = false;
  bool IsConsumable = false;
};

// Stands on an effects layer and plays the requests of one kind. It has all the movements; a template gives it the
// tweens for those that it uses. A piece that is cleared away announces no end.
class BaseEffectController : public Component, public virtual IInitializable, public IClearable {
public:
  void Initialize() override;
  void Release() final;
  void Clear() final;

protected:
  // An effect, and the way to give it back, which each movement takes exactly once.
  struct Borrowed {
    Ref<BaseConsumableEffect> Effect;
    Action GiveBack;
  };

  virtual bool Accepts(const EffectRequest& request) const = 0;
  // After the request's start delay.
  virtual void Play(const EffectRequest& request) = 0;

  void AfterStartDelay(EffectDelay delay, Action start);
  static float ZoomRatio();
  static Borrowed BorrowIcon(const Ref<ConsumableEffectFactory>& factory, Vector3 position, float scaleRatio,
                             const Ref<Sprite>& icon, const std::string& text = {});

  void DropAndFly(const Borrowed& borrowed, const EffectRequest& request);
  void FallAndFade(const Borrowed& borrowed, const EffectRequest& request);
  void FallAndShrink(const Borrowed& borrowed, const EffectRequest& request);
  // From where the effect is now, unless there is a source.
  void Fly(const Borrowed& borrowed, const Ref<BaseAnchorTarget>& anchor, EffectDelay delay, Action onArrival,
           std::function<Vector3()> source = nullptr);
  // How long a flight along the curve takes; 0 without a curve.

  Ref<ConsumableEffectFactory> _effectFactory;
  Subscriptions _subscriptions;

private:
  void OnRequest(const EffectRequest& request);
  void FlyFromMap(const Borrowed& borrowed, const EffectRequest& request);

  Ref<DropTween> _dropTween;
  Ref<DropDownTween> _dropDownTween;
  Ref<QuadraticBezierCurveTween> _curveTween;
  float _scale = 0.5f;  // These three shape FallAndShrink.
  float _duration = 1;
  float _startOffset = 10;

  TweensDisposer _tweensDisposer;
  CancellationSource _delayRoutines;

  STORED(BaseEffectController, Component, _effectFactory, _dropTween, _dropDownTween, _curveTween, _scale, _duration,
         _startOffset);
};

}  // namespace Tidewell
