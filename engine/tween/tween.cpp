/*
 * Drives a tween's clock: Update turns frame time into Advance or Retreat, which split it into
 * loops and pass eased progress to Show. Callbacks may restart, reverse or kill the tween at any
 * point. Those calls raise _revision, and the code that made the callback compares it afterwards
 * and stops if it has changed.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "base/math/scalar.h"
#include "engine/tween/tween_runner.h"

namespace Tidewell {

Tween::Tween(float duration, Easing easing) : _easing(easing) { SetDuration(duration); }

void Tween::OnConstructed() { TweenRunner::Current().Add(this); }

void Tween::Play() {
  _isBackwards = false;
  _isPlaying = !_isKilled && !IsComplete();
}

void Tween::Pause() {
  _isPlaying = false;
  EndWaits();
}

void Tween::PlayBackwards() {
  ++_revision;
  _isBackwards = true;
  _isPlaying = !_isKilled;
}

void Tween::Restart() {
  if (_isKilled) return;
  ++_revision;
  _waited = 0;
  Reset();
  Play();
}

void Tween::Complete() {
  if (_isKilled || _loops < 0 || IsComplete()) return;
  const Ref<Tween> held = this;
  if (HasLostTarget()) return Kill();
  ++_revision;
  _isBackwards = false;
  _waited = _delay;
  // Only the last loop is played: with 4 loops of 2 seconds, Advance(8) starts from 6.
  _completedLoops = _loops - 1;
  Advance(_duration * _loops);
}

void Tween::Kill(bool complete) {
  if (_isKilled) return;
  // Declared before the guard and so destroyed after it, which keeps the tween alive while the
  // guard clears it.
  const Ref<Tween> held = this;
  const ScopeGuard release([this] {
    _isKilled = true;
    _on = {};
    Release();
    Pause();
  });
  if (complete) Complete();
  // Complete may have killed the tween already; then the Kill callback is not called a second
  // time.
  if (std::exchange(_isKilled, true)) return;
  ++_revision;
  _isPlaying = false;
  TryCall(_on.Kill);
}

Task<> Tween::WaitForEnd(const CancellationToken& token) {
  if (!_isPlaying) return {};
  // Waiters share one _end until EndWaits completes it.
  if (!_end || _end->IsDone()) _end.emplace();
  return _end->GetTask().WithToken(token);
}

void Tween::Update(double seconds) {
  if (HasLostTarget()) return Kill();
  if (!_isPlaying) return;
  seconds *= std::max(_timeScale, 0.0f);
  if (_isBackwards) {
    const uint32_t revision = _revision;
    // Clamped to exactly 0, which the test for the rewound end below needs.
    Retreat(std::max(_elapsed - seconds, 0.0));
    if (revision == _revision && _elapsed == 0) Finish(_on.Rewind);
    return;
  }
  // Only what the delay leaves of a frame moves the tween: with 0.1 still to wait, a frame of 0.25
  // advances it by 0.15.
  const double waiting = std::clamp(_delay - _waited, 0.0, seconds);
  _waited += waiting;
  if (_waited >= _delay) Advance(_elapsed + seconds - waiting);
}

void Tween::Advance(double to) {
  // Durations are floats and frames are not, so an end that is due may seem a hair away.
  constexpr double Tolerance = 1e-5;
  // Held so that a callback cannot destroy the target halfway through.
  const Ref<Object> target = Target();
  if (!_isBegun) {
    if (!TryCall(_on.Start)) return;
    _isBegun = true;
    Begin();
  }
  // A long frame plays every loop it covers: 2.5 seconds over loops of 1 show 1, 1 and 0.5, each
  // with its callbacks.
  while (!IsComplete()) {
    const double loopStart = _completedLoops * _duration;
    const bool endsLoop = to >= loopStart + _duration - Tolerance;
    _elapsed = endsLoop ? loopStart + _duration : to;
    if (!TryShow(endsLoop ? _duration : to - loopStart, Way::Forward) || !endsLoop) return;

    ++_completedLoops;
    if (!TryCall(_on.StepComplete)) return;
    if (IsComplete()) return Finish(_on.Complete);
    if (_loopType == LoopType::Restart) ShowStart();
    if (_duration < Tolerance) return;  // Loops without length take a frame each.
  }
}

void Tween::Retreat(double to) {
  if (!_isBegun) return;
  const Ref<Object> target = Target();
  _elapsed = to;
  // A time on a boundary belongs to the loop that ends there: 2 with a duration of 1 is the end of
  // the second loop, not the start of the third.
  _completedLoops = _duration > 0 ? std::max(CeilToInt(to / _duration) - 1, 0) : 0;
  TryShow(to - _completedLoops * _duration, Way::Backward);
}

// False, like TryCall, when a callback has taken over the tween.
bool Tween::TryShow(double timeInLoop, Way way) {
  float progress = _duration > 0 ? static_cast<float>(timeInLoop / _duration) : way == Way::Forward ? 1 : 0;
  if (_loopType == LoopType::Yoyo && _completedLoops % 2 == 1) {
    // Odd loops are mirrored before easing, and the way turns too, so that Show knows which way
    // its value is going.
    progress = 1 - progress;
    way = way == Way::Forward ? Way::Backward : Way::Forward;
  }
  const uint32_t revision = _revision;
  Show(_curve ? _curve->Evaluate(progress) : Eased(_easing, progress), way);
  return revision == _revision && TryCall(_on.Update);
}

// Takes a copy, since the callback may replace itself or kill the tween.
bool Tween::TryCall(Action callback) {
  const uint32_t revision = _revision;
  if (callback) callback();
  return revision == _revision;
}

void Tween::Finish(Action callback) {
  _isPlaying = false;
  // After a restart in the callback the waits stay open for the new run.
  if (!TryCall(std::move(callback))) return;
  if (_isKilledAtEnd && !_isNested) Kill();
  EndWaits();
}

void Tween::Reset() {
  _elapsed = 0;
  _completedLoops = 0;
  const Ref<Object> target = Target();
  // Before Begin there is no start to show. _isBegun stays set, so a restart does not call Begin
  // again.
  if (_isBegun && !_isKilled && !HasLostTarget()) ShowStart();
}

void Tween::EndWaits() {
  // Emptied before completing, so whoever wakes up and waits again gets a new _end.
  if (const auto end = std::exchange(_end, std::nullopt)) end->Complete();
}

}  // namespace Tidewell
