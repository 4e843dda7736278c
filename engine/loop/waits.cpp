/*
 * Turns the stages and clocks of the main loop into tasks that can be awaited. The free functions
 * at the end read the current clock and file a wait with `WaitState`, in a `Schedule` ordered by
 * its mark, in a list for one stage, or among the polled conditions. When a stage begins, `Begin`
 * gathers the waits that are due and completes them. The Frame stage also drives the three
 * schedules and then tests the conditions.
 */
#include "engine/loop/waits.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "base/async/task_source.h"
#include "engine/loop/loop_state.h"
#include "engine/loop/time.h"

namespace Tidewell {
namespace {

TaskSource<> NewWait(const CancellationToken& token) {
  TaskSource<> wait;
  wait.CancelWith(token);
  return wait;
}

// Waits that end when one clock reaches their marks.
class Schedule {
public:
  // A negative length counts as zero, and a huge one is cut so that the mark cannot overflow: at
  // 100, a length of -5 gives mark 100 and INT64_MAX gives mark INT64_MAX. The running number
  // keeps equal marks apart and in the order they were added.
  Task<> Add(int64_t now, int64_t length, const CancellationToken& token) {
    const TaskSource<> wait = NewWait(token);
    const Key key{now + std::clamp<int64_t>(length, 0, INT64_MAX - now), ++_lastNumber};
    _waits->emplace(key, Entry{wait, Time::FrameCount()});
    // The entry leaves the map when its wait ends, by completion or by cancellation. The pointer
    // is weak because the map holds the wait and the wait holds this callback: a strong one would
    // close a ring.
    wait.Keep(Subscription::OnEnd([weak = std::weak_ptr(_waits), key] {
      if (const auto waits = weak.lock()) waits->erase(key);
    }));
    return wait.GetTask();
  }

  // A wait never ends in the frame that started it, or a loop over short delays would never let the frame end.
  void CollectDue(int64_t now, std::vector<TaskSource<>>& due) const {
    // Keys are sorted by mark, so the first one in the future ends the search. Due waits are only
    // copied out here, since completing one erases its entry and would upset this loop.
    for (const auto& [key, entry] : *_waits) {
      if (key.first > now) break;
      if (entry.StartFrame < Time::FrameCount()) due.push_back(entry.Wait);
    }
  }

private:
  using Key = std::pair<int64_t, uint64_t>;

  struct Entry {
    TaskSource<> Wait;
    int64_t StartFrame;
  };

  std::shared_ptr<std::map<Key, Entry>> _waits = std::make_shared<std::map<Key, Entry>>();
  uint64_t _lastNumber = 0;
};

class WaitState final : public EngineModule {
public:
  WaitState() {
    for (size_t index = 0; index < _forStage.size(); ++index) {
      const auto stage = static_cast<Stage>(index);
      _subscriptions += Loop::On(stage).Subscribe([this, stage] { Begin(stage); }, LoopState::WaitsPriority);
    }
  }

  void Stop() override { _conditions.clear(); }

  Task<> ForStage(Stage stage, const CancellationToken& token) {
    return _forStage.at(static_cast<size_t>(stage)).emplace_back(NewWait(token)).GetTask();
  }

  // The waits for the next frame that start in one frame share one entry, which ends them in the order they began.
  Task<> NextFrame(const CancellationToken& token) {
    const int64_t now = Time::FrameCount();
    if (!_nextFrame || _nextFrameStart != now || _nextFrame->IsDone()) {
      _nextFrame = Frames.Add(now, 1, {});
      _nextFrameStart = now;
    }
    // The shared entry has no token. Each caller's token applies to its own task, so one
    // cancellation leaves the others waiting.
    return _nextFrame->WithToken(token);
  }

  Task<> Until(std::function<bool()> condition, const CancellationToken& token) {
    const TaskSource<> wait = NewWait(token);
    _conditions.push_back({std::move(condition), wait});
    return wait.GetTask();
  }

  Schedule Frames;
  Schedule GameTime;
  Schedule RealTime;

private:
  struct Condition {
    std::function<bool()> Holds;
    TaskSource<> Wait;
  };

  void Begin(Stage stage) {
    // The list is taken out first, so a wait for this stage that is added while these complete is
    // left for the stage's next beginning.
    auto due = std::exchange(_forStage.at(static_cast<size_t>(stage)), {});
    if (stage == Stage::Frame) {
      Frames.CollectDue(Time::FrameCount(), due);
      RealTime.CollectDue(Time::RealTime().count(), due);
      GameTime.CollectDue(Time::GameTime().count(), due);
    }
    for (const TaskSource<>& wait : due) wait.Complete();
    if (stage == Stage::Frame) TestConditions();
  }

  void TestConditions() {
    // A condition may itself call WaitUntil, so the list is emptied before the tests and the
    // survivors go back in front. If A of [A, B] ends and C is added meanwhile, [B, C] remains. A
    // condition that throws fails its own wait and the rest are still tested.
    auto conditions = std::exchange(_conditions, {});
    for (const Condition& condition : conditions) {
      try {
        if (!condition.Wait.IsDone() && condition.Holds()) condition.Wait.Complete();
      } catch (...) {
        condition.Wait.Fail(std::current_exception());
      }
    }
    std::erase_if(conditions, [](const Condition& condition) { return condition.Wait.IsDone(); });
    _conditions.insert(_conditions.begin(), std::move_iterator(conditions.begin()),
                       std::move_iterator(conditions.end()));
  }

  std::array<std::vector<TaskSource<>>, std::tuple_size_v<decltype(LoopState::Stages)>> _forStage;
  std::vector<Condition> _conditions;
  std::optional<Task<>> _nextFrame;
  int64_t _nextFrameStart = 0;
  Subscriptions _subscriptions;
};

WaitState& Waits() { return Engine::Module<WaitState>(); }

}  // namespace

Task<> NextFrame(const CancellationToken& token) { return Waits().NextFrame(token); }

Task<> DelayFrames(int count, const CancellationToken& token) {
  // Any other count gets its own entry. Started in frame 10, a count of 3 ends in frame 13, while
  // 0 has mark 10 and still ends in frame 11 because of the start frame check.
  if (count == 1) return Waits().NextFrame(token);
  return Waits().Frames.Add(Time::FrameCount(), count, token);
}

Task<> WaitForStage(Stage stage, const CancellationToken& token) { return Waits().ForStage(stage, token); }

Task<> Delay(TimeSpan gameTime, const CancellationToken& token) {
  return Waits().GameTime.Add(Time::GameTime().count(), gameTime.count(), token);
}

Task<> DelayRealTime(TimeSpan realTime, const CancellationToken& token) {
  return Waits().RealTime.Add(Time::RealTime().count(), realTime.count(), token);
}

Task<> WaitUntil(std::function<bool()> condition, const CancellationToken& token) {
  return Waits().Until(std::move(condition), token);
}

}  // namespace Tidewell
