#include "game/core/timers/timer.h"

#include <map>
#include <utility>
#include <vector>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "engine/loop/loop_state.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"

namespace Tidewell {
namespace {

// How late the main delay may be before a tick completes the timer.
constexpr TimeSpan CompletionCheckInterval = -1s;

struct ActiveTimers final : EngineModule {
  void Stop() override { Timer::ReleaseAll(); }

  std::map<int, Ref<Timer>> ById;
};

std::map<int, Ref<Timer>>& Active() { return Engine::Module<ActiveTimers>().ById; }

// The first ticks of the timers that begin counting in one frame, as a town's contracts do when it loads, fall on
// this many phases of a second, so that their ticks do not all come in one frame.
constexpr int TickPhases = 50;

// The ticks of every timer, due by the real clock, in one list: a tick is frequent enough that a wait of its own for
// each would cost more than the tick.
class TickSchedule final : public EngineModule {
public:
  TickSchedule() {
    _frame = Loop::On(Stage::Frame).Subscribe([this] { RunDue(); }, LoopState::WaitsPriority - 1);
  }

  void Stop() override {
    _frame.Reset();
    _due.clear();
    _spare = {};
  }

  // How much sooner than a whole interval the first tick of a countdown comes.
  TimeSpan PhaseOfNextCountdown(TimeSpan interval) {
    if (std::exchange(_phaseFrame, Time::FrameCount()) != Time::FrameCount()) _phase = 0;
    return interval * (_phase++ % TickPhases) / TickPhases;
  }

  uint64_t Add(TimeSpan due, const Ref<Timer>& timer) {
    _due.emplace(Key{due, ++_lastNumber}, Entry{timer, Time::FrameCount()});
    return _lastNumber;
  }

  // A tick no longer awaited goes at once: its entry holds the memory of a released timer.
  void Remove(TimeSpan due, uint64_t number) { _due.erase(Key{due, number}); }

private:
  using Key = std::pair<TimeSpan, uint64_t>;

  struct Entry {
    Weak<Timer> Owner;
    int64_t StartFrame;
  };

  // As a wait, a tick never comes in the frame that asked for it. A tick may release or restart any timer, so each
  // one found due is asked whether that tick is still the one it waits for.
  void RunDue() {
    // The list of a frame keeps its room for the next: a town ticks thousands of timers a second, and a list grown
    // anew each frame costs more than the ticks.
    std::vector<std::pair<uint64_t, Weak<Timer>>> due = std::move(_spare);
    due.clear();
    for (auto next = _due.begin(); next != _due.end() && next->first.first <= Time::RealTime();) {
      if (next->second.StartFrame == Time::FrameCount()) {
        ++next;
        continue;
      }
      due.emplace_back(next->first.second, next->second.Owner);
      next = _due.erase(next);
    }
    for (const auto& [number, owner] : due)
      if (const Ref<Timer> timer = owner.Lock()) timer->OnTickDue(number);
    due.clear();
    _spare = std::move(due);
  }

  std::map<Key, Entry> _due;
  std::vector<std::pair<uint64_t, Weak<Timer>>> _spare;
  Subscription _frame;
  uint64_t _lastNumber = 0;
  int64_t _phaseFrame = -1;
  int _phase = 0;
};

TickSchedule& Ticks() { return Engine::Module<TickSchedule>(); }

TimeSpan TickIntervalOf(TimeSpan timeLeft) { return timeLeft > Days(1) ? TimeSpan(1min) : 1s; }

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
  AwaitTick(Ticks().PhaseOfNextCountdown(TickIntervalOf(timeLeft)));
  After(timeLeft, &Timer::Complete);
}

void Timer::After(TimeSpan delay, void (Timer::*step)()) {
  const Task<> wait = DelayRealTime(delay, _delays.Token());
  wait.WhenDone(Bind(this, [this, wait, step] {
    if (wait.IsSucceeded()) (this->*step)();
  }));
}

void Timer::AwaitTick(TimeSpan sooner) {
  _timeBeforeTick = Time::RealTime();
  _tickDue = _timeBeforeTick + TickIntervalOf(_timeLeft) - sooner;
  _tickNumber = Ticks().Add(_tickDue, this);
}

void Timer::OnTickDue(uint64_t number) {
  if (number != _tickNumber || _delays.Token().IsCancelled()) return;
  _tickNumber = 0;
  Tick();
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

void Timer::StopDelays() {
  _delays.Cancel();
  if (const uint64_t awaited = std::exchange(_tickNumber, 0)) Ticks().Remove(_tickDue, awaited);
}

TimeSpan Timer::TickDelta() const { return std::chrono::floor<Milliseconds>(Time::RealTime() - _timeBeforeTick); }

}  // namespace Tidewell
