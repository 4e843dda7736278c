#pragma once

#include <optional>

#include "base/async/task_source.h"
#include "base/events/bind.h"
#include "engine/tween/animation_curve.h"
#include "engine/tween/easing.h"
#include "engine/tween/tween_id.h"

namespace Tidewell {

enum class LoopType { Restart, Yoyo };
ENUM_NAMES(LoopType, Restart, Yoyo);

// A change over time, in seconds of game time. It plays from the next Animation stage on whether or not it is held,
// and is killed when it completes, when its target is gone, or when a callback fails. A killed tween ignores every
// call. The setters chain: `Tweens::Move(boat, pier, 2)->SetEase(Easing::InOutSine)->OnComplete(Bind(this, ...));`
class Tween : public virtual Object {
public:
  static constexpr int Endless = -1;

  // OutQuad unless it is set; Linear for a sequence.
  auto SetEase(this auto& self, Easing easing) { return self._curve.reset(), self.With(self._easing, easing); }
  auto SetEase(this auto& self, AnimationCurve curve) { return self.With(self._curve, std::move(curve)); }

  // Waited once, not for each loop. The start value is read after it.
  auto SetDelay(this auto& self, float seconds) { return self.With(self._delay, seconds); }

  // Each way of a yoyo counts as one loop.
  auto SetLoops(this auto& self, int count, LoopType type = LoopType::Restart) {
    return self._loopType = type, self.With(self._loops, count == 0 ? 1 : count);
  }

  auto SetId(this auto& self, TweenId id) { return self.With(self._id, std::move(id)); }
  auto SetTarget(this auto& self, const Ref<Object>& target) { return self.With(self._target, Weak<Object>(target)); }
  auto SetAutoKill(this auto& self, bool isKilledAtEnd) { return self.With(self._isKilledAtEnd, isKilledAtEnd); }
  auto SetTimeScale(this auto& self, float scale) { return self.With(self._timeScale, scale); }

  // Each replaces the callback before it. OnRewind is for a tween played backwards that is at its start again.
  auto OnStart(this auto& self, Action action) { return self.With(self._on.Start, std::move(action)); }
  auto OnUpdate(this auto& self, Action action) { return self.With(self._on.Update, std::move(action)); }
  auto OnStepComplete(this auto& self, Action action) { return self.With(self._on.StepComplete, std::move(action)); }
  auto OnComplete(this auto& self, Action action) { return self.With(self._on.Complete, std::move(action)); }
  auto OnRewind(this auto& self, Action action) { return self.With(self._on.Rewind, std::move(action)); }
  auto OnKill(this auto& self, Action action) { return self.With(self._on.Kill, std::move(action)); }

  // False once it is killed, so `Alive(_tween)` asks whether there is one.
  bool IsAlive() const final { return !_isKilled; }
  bool IsPlaying() const { return _isPlaying; }
  bool IsComplete() const { return _completedLoops == _loops; }
  bool IsBackwards() const { return _isBackwards; }
  int CompletedLoops() const { return _completedLoops; }
  float TimeScale() const { return _timeScale; }

  // Of one loop, and of all loops so far; neither counts the delay.
  float Duration() const { return static_cast<float>(_duration); }
  float Elapsed() const { return static_cast<float>(_elapsed); }

  void Play();
  void Pause();
  void PlayBackwards();

  // Goes back to the start value and plays again, delay included.
  void Restart();

  // Jumps to the end, with the callbacks. An endless tween has none.
  void Complete();

  // Calls OnKill before it returns, and passes on what that throws.
  void Kill(bool complete = false);

  // Ends when the tween stops playing: completed, rewound, paused or killed. Cancelling the token kills nothing.
  Task<> WaitForEnd(const CancellationToken& token = {});

protected:
  enum class Way { Forward, Backward };

  explicit Tween(float duration, Easing easing = Easing::OutQuad);
  void OnConstructed() override;

  // Once, when the delay is over: the place to read the start value.
  virtual void Begin() {}

  // Shows a point of one loop. The progress is eased, so it may overshoot.
  virtual void Show(float progress, Way way) = 0;

  // Shows the start again, without callbacks.
  virtual void ShowStart() { Show(0, Way::Backward); }

  // Lets go of whatever was captured.
  virtual void Release() {}
  virtual bool HasLostTarget() const { return _target && !Alive(*_target); }

  // Changes whenever the tween is killed or moved from outside, which a callback may have done.
  uint32_t Revision() const { return _revision; }
  void SetDuration(double seconds) { _duration = seconds > 0 ? seconds : 0; }

  template <class Self, class Field, class Value>
  Ref<Self> With(this Self& self, Field& field, Value&& value) {
    if (self.IsAlive()) field = std::forward<Value>(value);
    return &self;
  }

private:
  friend class Sequence;
  friend class TweenRunner;

  struct Callbacks {
    Action Start, Update, StepComplete, Complete, Rewind, Kill;
  };

  void Update(double seconds);
  void Advance(double to);
  void Retreat(double to);
  bool TryShow(double timeInLoop, Way way);
  bool TryCall(Action callback);
  void Finish(Action callback);
  void Reset();
  void EndWaits();
  Ref<Object> Target() const { return _target ? _target->Lock() : nullptr; }

  double _duration = 0;
  Easing _easing;
  std::optional<AnimationCurve> _curve;
  float _delay = 0;
  int _loops = 1;
  LoopType _loopType = LoopType::Restart;
  float _timeScale = 1;
  TweenId _id;
  std::optional<Weak<Object>> _target;
  Callbacks _on;
  std::optional<TaskSource<>> _end;

  double _waited = 0;
  double _elapsed = 0;
  int _completedLoops = 0;
  uint32_t _revision = 0;
  bool _isKilledAtEnd = true;
  bool _isBegun = false;
  bool _isPlaying = true;
  bool _isBackwards = false;
  bool _isNested = false;
  bool _isKilled = false;
};

}  // namespace Tidewell
