#include "game/core/timers/timer.h"

#include <map>
#include <utility>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/services/time/i_time_service.h"

namespace Tidewell {
namespace {

// How late the main delay may be before a tick completes the timer.
constexpr TimeSpan CompletionCheckInterval = -1s;

struct ActiveTimers final : EngineModule {
  void Stop() override { Timer::ReleaseAll(); }

  std::map<int, Ref<Timer>> ById;
};

std::map<int, Ref<Timer>>& Active() { return Engine::Module<ActiveTimers>().ById; }

}  // namespace

Ref<Timer> Timer::Create(TimeSpan duration, Repeat repeat, AutoStart start) {
  const auto timer = New<Timer>();
  timer->_defaultDuration = duration - 1ms;
  timer->_isRepeatable = repeat == Repeat::Yes;
  Active().emplace(timer->_id, timer);
  if (start == AutoStart::Yes) timer->Start();
  return timer;
}

Ref<Timer> Timer::Create(DateTime completionDate, AutoStart start) {
  return Create(completionDate - ITimeService::Now(), Repeat::No, start);
}

void Timer::ReleaseAll() {
  for (const auto& [id, timer] : std::exchange(Active(), {})) timer->Release();
}

void Timer::Start() {
  if (_isReleased) throw Error("Try start pulled timer. Create new");
  if (std::exchange(_isStarted, true)) throw Error("Try start active timer. Use release before");
  _timeLapse = Message::Other::TimeLapsChanged::Subscribe(this, [this](const Message::Other::TimeLapsChanged& lapse) {
    if (lapse.Delta > 0) Rewind(Seconds(lapse.Delta));
  });
  if (_defaultDuration >= TimeSpan::zero()) return CountDown(_defaultDuration);

  const Ref<Timer> held = this;
  CompletedEvent.Invoke(held);
  if (_isRepeatable) Log::Error("You try repeat negative timer!", LogTag::Time);
}

void Timer::Rewind(TimeSpan time) {
  if (_isReleased) return;
  const TimeSpan timeLeft = _timeLeft - time - TickDelta();
  timeLeft > TimeSpan::zero() ? CountDown(timeLeft) : Complete();
}

void Timer::CompleteImmediate() {
  const Ref<Timer> held = this;
  _timeLeft = {};
  TickEvent.Invoke();
  CompletedEvent.Invoke(held);
  Release();
}

void Timer::Release() {
  if (std::exchange(_isReleased, true)) return;
  const Ref<Timer> held = this;
  Active().erase(_id);
  _timeLapse.Reset();
  StopDelays();
  TickEvent.Clear();
  CompletedEvent.Clear();
}

void Timer::CountDown(TimeSpan timeLeft) {
  StopDelays();
  _delays = CancellationSource::Linked(Session::Token());
  _timeLeft = timeLeft;
  AwaitTick();
  After(timeLeft, &Timer::Complete);
}

void Timer::After(TimeSpan delay, void (Timer::*step)()) {
  const Task<> wait = DelayRealTime(delay, _delays.Token());
  wait.WhenDone(Bind(this, [this, wait, step] {
    if (wait.IsSucceeded()) (this->*step)();
  }));
}

void Timer::AwaitTick() {
  _timeBeforeTick = Time::RealTime();
  After(_timeLeft > Days(1) ? TimeSpan(1min) : 1s, &Timer::Tick);
}

void Timer::Tick() {
  const CancellationToken countdown = _delays.Token();
  _timeLeft -= TickDelta();
  _timeBeforeTick = Time::RealTime();
  TickEvent.InvokeReporting();

  // A listener may have released or rewound the timer.
  if (countdown.IsCancelled()) return;
  _timeLeft < CompletionCheckInterval ? Complete() : AwaitTick();
}

void Timer::Complete() {
  const Ref<Timer> held = this;
  StopDelays();
  _timeLeft = {};
  TickEvent.InvokeReporting();
  try {
    CompletedEvent.Invoke(held);
  } catch (const std::exception& error) {
    Log::Error(Format("[Timer] Invoke CompletedEvent exception: {}", error.what()));
  }
  if (_isRepeatable && !_isReleased) CountDown(_defaultDuration);
}

void Timer::StopDelays() { _delays.Cancel(); }

TimeSpan Timer::TickDelta() const { return std::chrono::floor<Milliseconds>(Time::RealTime() - _timeBeforeTick); }

}  // namespace Tidewell
