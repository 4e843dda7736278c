/*
 * Moves an object along a quadratic curve, with one Flight for each Play. Start samples the ends,
 * subscribes to the events that move or stop the flight, and registers an end action with the
 * asset's disposer. Update then steps it frame by frame. Every ending goes through that disposer,
 * whose action drops the subscriptions and calls one of the two callbacks.
 */
#include "game/ui/tweens/quadratic_bezier_curve_tween.h"

#include "engine/loop/time.h"
#include "engine/scene/scene_object.h"
#include "game/core/application/application_utility.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/session/session.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/effect_messages.h"

namespace Tidewell {

// Lives in its asset's disposer until it ends.
class QuadraticBezierCurveTween::Flight final : public virtual Object {
public:
  void Start(Action onComplete, Action onKill) {
    Sample();
    const auto uiService = Session::Service::Get<IUiService>();
    _subscriptions += uiService->DisposeEvent().Subscribe(this, [this] { End(true); });
    _subscriptions += Message::Camera::Position::Updated::Subscribe(this, &Flight::OnEndsMoved);
    _subscriptions += Message::Effect::Anchor::Updated::Subscribe(this, &Flight::OnEndsMoved);
    _subscriptions += ApplicationUtility::FrameEvent().Subscribe(this, &Flight::Update);
    // The captured reference keeps the flight alive for as long as its entry stands in the
    // disposer.
    _id = Curve->_tweensDisposer.AddTweenDisposer([self = Ref(this), onComplete, onKill](bool kill) {
      // Cleared before the callbacks run, so nothing they set off can step this flight again.
      self->_subscriptions.Clear();
      kill ? onKill() : onComplete();
    });
  }

  Ref<QuadraticBezierCurveTween> Curve;
  Ref<SceneObject> Flyer;
  PositionGetter GetSource;
  PositionGetter GetTarget;
  std::function<bool()> IsValid;
  float DelayLeft = 0;

private:
  void Sample() {
    _source = GetSource();
    _target = GetTarget();
    // Per axis: from (0, 0) to (10, 4), a ratio of (0, 1) puts the control point at (0, 4), so the
    // object climbs first. Equal ratios give a straight line.
    _middle = _source + (_target - _source) * Curve->_offsetRatio;
  }

  void OnEndsMoved() {
    // No subscriptions means the flight has ended; a call that still arrives must not touch it.
    if (_subscriptions.IsEmpty()) return;
    if (IsValid && !IsValid())
      End(false);
    else
      Sample();
  }

  void Update() {
    if (_subscriptions.IsEmpty()) return;
    if (!Alive(Flyer)) return End(false);
    const float share = Curve->_ease ? Curve->_ease->Convert(_progress) : Clamp01(_progress);
    // At a share of 0.5 this weighs source, middle and target as 1/4, 1/2 and 1/4.
    Flyer->SetPosition(
        LerpUnclamped(LerpUnclamped(_source, _middle, share), LerpUnclamped(_middle, _target, share), share));
    // The position is set before time advances, so the object waits at its source and the end is
    // drawn before the flight completes. With a duration of 1 and frames of 0.4, progress runs 0,
    // 0.4, 0.8, 1.2, and the fourth frame ends it.
    if (DelayLeft > 0)
      DelayLeft -= Time::DeltaTime();
    else if (_progress < 1)
      _progress += Curve->_duration > 0 ? Time::DeltaTime() / Curve->_duration : 1;
    else
      End(false);
  }

  void End(bool kill) { Curve->_tweensDisposer.DisposeTween(_id, kill); }

  Vector3 _source;
  Vector3 _middle;
  Vector3 _target;
  float _progress = 0;
  int _id = 0;
  Subscriptions _subscriptions;
};

REGISTER_STORED(QuadraticBezierCurveTween);

void QuadraticBezierCurveTween::Play(const Ref<SceneObject>& object, PositionGetter source, PositionGetter target,
                                     Action onComplete, Action onKill, EffectDelay delay,
                                     std::function<bool()> validationCallback) {
  const auto flight = New<Flight>();
  flight->Curve = this;
  flight->Flyer = object;
  flight->GetSource = std::move(source);
  flight->GetTarget = std::move(target);
  flight->IsValid = std::move(validationCallback);
  // Turn 3 with a turn delay of 0.1 waits 0.3; turn 0 leaves at once.
  flight->DelayLeft = delay.TurnDelay * static_cast<float>(delay.Turn);
  flight->Start(std::move(onComplete), std::move(onKill));
}

}  // namespace Tidewell
