#include "game/core/timers/timer.h"

#include <algorithm>
#include <array>
#include <deque>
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

constexpr TimeSpan ShortTick = 1s;
constexpr TimeSpan LongTick = 1min;  // While more than a day is left.

TimeSpan TickIntervalOf(TimeSpan timeLeft) { return timeLeft > Days(1) ? LongTick : ShortTick; }

// The ticks of every timer, due by the real clock, in one schedule: a tick is frequent enough that a wait of its own
// for each would cost more than the tick.
class TickSchedule final : public EngineModule {
public:
  TickSchedule() {
    _frame = Loop::On(Stage::Frame).Subscribe([this] { RunDue(); }, LoopState::WaitsPriority - 1);
  }

  void Stop() override {
    _frame.Reset();
    _due.clear();
    _queues = {};
    _spare = {};
  }

  // How much sooner than a whole interval the first tick of a countdown comes.
  TimeSpan PhaseOfNextCountdown(TimeSpan interval) {
    if (std::exchange(_phaseFrame, Time::FrameCount()) != Time::FrameCount()) _phase = 0;
    return interval * (_phase++ % TickPhases) / TickPhases;
  }

  uint64_t Add(TimeSpan due, const Ref<Timer>& timer) {
    const Key key{due, ++_lastNumber};
    Entry entry{timer, Time::FrameCount()};
    if (Queue* queue = QueueFor(due - Time::RealTime(), key))
      queue->Ticks.push_back({key, std::move(entry)});
    else
      _due.emplace(key, std::move(entry));
    return _lastNumber;
  }

  // A tick no longer awaited lets go of its timer at once: its entry would hold the memory of a released timer.
  void Remove(TimeSpan due, uint64_t number) {
    const Key key{due, number};
    if (_due.erase(key)) return;
    for (Queue& queue : _queues) {
      const auto found = std::ranges::lower_bound(queue.Ticks, key, {}, &Tick::At);
      if (found == queue.Ticks.end() || found->At != key) continue;
      found->Item.Owner = nullptr;
      // Its place goes when it is due, or sooner when most of the queue has gone so.
      if (++queue.Dropped * 2 > queue.Ticks.size()) {
        std::erase_if(queue.Ticks, [](const Tick& tick) { return !tick.Item.Owner; });
        queue.Dropped = 0;
      }
      return;
    }
  }

private:
  using Key = std::pair<TimeSpan, uint64_t>;

  struct Entry {
    Weak<Timer> Owner;
    int64_t StartFrame;
  };

  struct Tick {
    Key At;
    Entry Item;
  };

  struct Queue {
    std::deque<Tick> Ticks;
    size_t Dropped = 0;  // Ticks no longer awaited, which hold no timer.
  };

  // As a wait, a tick never comes in the frame that asked for it. A tick may release or restart any timer, so each
  // one found due is asked whether that tick is still the one it waits for. The ticks go in the order they are due.
  void RunDue() {
    // The list of a frame keeps its room for the next: a town ticks thousands of timers a second, and a list grown
    // anew each frame costs more than the ticks.
    std::vector<Tick> due = std::move(_spare);
    due.clear();
    const TimeSpan now = Time::RealTime();
    const int64_t frame = Time::FrameCount();
    int sources = 0;
    for (auto next = _due.begin(); next != _due.end() && next->first.first <= now;) {
      if (next->second.StartFrame == frame) {
        ++next;
        continue;
      }
      due.push_back({next->first, next->second});
      next = _due.erase(next);
    }
    sources += !due.empty();
    for (Queue& queue : _queues) {
      const size_t before = due.size();
      // What stands behind a tick of this frame in its queue came in this frame too.
      for (std::deque<Tick>& ticks = queue.Ticks;
           !ticks.empty() && ticks.front().At.first <= now && ticks.front().Item.StartFrame != frame; ticks.pop_front())
        if (ticks.front().Item.Owner)
          due.push_back(std::move(ticks.front()));
        else if (queue.Dropped > 0)
          --queue.Dropped;
      sources += due.size() > before;
    }
    if (sources > 1) std::ranges::sort(due, {}, &Tick::At);
    for (const Tick& tick : due)
      if (const Ref<Timer> timer = tick.Item.Owner.Lock()) timer->OnTickDue(tick.At.second);
    due.clear();
    _spare = std::move(due);
  }

  // The queue whose end a tick joins, or null. The clock never goes back, so a tick that waits a whole interval is
  // due after all that waited it before; one that is not goes to the map.
  Queue* QueueFor(TimeSpan wait, const Key& key) {
    Queue* queue = wait == ShortTick ? &_queues[0] : wait == LongTick ? &_queues[1] : nullptr;
    return queue && (queue->Ticks.empty() || queue->Ticks.back().At < key) ? queue : nullptr;
  }

  // The ticks that wait a whole interval, each interval's in the order they are due, so that most ticks join the end
  // of a queue; in the map by when they are due, the rest, such as the first ticks of countdowns, which spread over
  // their first interval.
  std::array<Queue, 2> _queues;
  std::map<Key, Entry> _due;
  std::vector<Tick> _spare;
  Subscription _frame;
  uint64_t _lastNumber = 0;
  int64_t _phaseFrame = -1;
  int _phase = 0;
};

TickSchedule& Ticks() { return Engine::Module<TickSchedule>(); }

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
  // One that was due at its start has no period to repeat; counting it down again would complete it every frame.
  if (_isRepeatable && !_isReleased && _defaultDuration >= TimeSpan::zero()) CountDown(_defaultDuration);
}

void Timer::StopDelays() {
  _delays.Cancel();
  if (const uint64_t awaited = std::exchange(_tickNumber, 0)) Ticks().Remove(_tickDue, awaited);
}

TimeSpan Timer::TickDelta() const { return std::chrono::floor<Milliseconds>(Time::RealTime() - _timeBeforeTick); }

}  // namespace Tidewell
