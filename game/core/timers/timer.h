#pragma once

#include "base/async/cancellation.h"
#include "base/events/event.h"
#include "base/time/date_time.h"

namespace Tidewell {

enum class Repeat { No, Yes };
enum class AutoStart { No, Yes };

// A countdown in real time, 1 ms shorter than asked for. It ticks once a second (once a minute while more than a day
// is left), moves on when the player skips time, and runs until it is released, whether or not anybody holds it.
// Timers that begin in the same frame spread their first ticks over the interval before it, so a tick may come
// sooner after the start, never later.
class Timer final : public virtual Object {
public:
  // A timer that is already due completes inside Start, so subscribe before starting one that may be.
  static Ref<Timer> Create(TimeSpan duration, Repeat repeat = Repeat::No, AutoStart start = AutoStart::Yes);
  static Ref<Timer> Create(DateTime completionDate, AutoStart start = AutoStart::Yes);

  static void ReleaseAll();

  int Id() const { return _id; }
  TimeSpan TimeLeft() const { return _timeLeft; }  // As of the last tick.
  bool IsExpired() const { return _timeLeft <= TimeSpan::zero(); }

  void Start();
  void Rewind(TimeSpan time);
  void CompleteImmediate();  // Also releases.

  // Stops the timer for good and drops its listeners.
  void Release();

  // From the schedule of ticks; a number that is no longer awaited is ignored.
  void OnTickDue(uint64_t number);

  Event<> TickEvent;
  Event<Ref<Timer>> CompletedEvent;

private:
  void CountDown(TimeSpan timeLeft);
  void After(TimeSpan delay, void (Timer::*step)());
  void AwaitTick(TimeSpan sooner = {});
  void Tick();
  void Complete();
  void StopDelays();
  TimeSpan TickDelta() const;

  static inline int _nextTimerId = 0;

  int _id = _nextTimerId++;
  TimeSpan _defaultDuration{};
  TimeSpan _timeLeft{};
  TimeSpan _timeBeforeTick{};
  uint64_t _tickNumber = 0;  // Of the awaited tick; 0 when none is.
  TimeSpan _tickDue{};
  CancellationSource _delays;
  Subscription _timeLapse;
  bool _isRepeatable = false;
  bool _isStarted = false;
  bool _isReleased = false;
};

}  // namespace Tidewell
