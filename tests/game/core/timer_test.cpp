#include "game/core/timers/timer.h"

#include <algorithm>
#include <map>
#include <ranges>

#include "engine/device/memory_statistics.h"
#include "engine/loop/time.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session_state.h"
#include "game/core/tasks/task_utility.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

struct TimerTest : EngineTest {
  Ref<Timer> Watch(TimeSpan duration, Repeat repeat = Repeat::No) {
    const auto timer = Timer::Create(duration, repeat, AutoStart::No);
    timer->TickEvent.Subscribe([this] { ++Ticks; }).Detach();
    timer->CompletedEvent.Subscribe([this] { ++Completions; }).Detach();
    timer->Start();
    return timer;
  }

  int Ticks = 0;
  int Completions = 0;
};

TEST_F(TimerTest, TicksEverySecondAndCompletesOnce) {
  const auto timer = Watch(10s);
  EXPECT_EQ(timer->TimeLeft(), 9999ms);
  RunFor(15s);
  EXPECT_EQ(Ticks, 10);
  EXPECT_EQ(Completions, 1);
  EXPECT_TRUE(timer->IsExpired());
  EXPECT_THROW(timer->Start(), Error);
}

TEST_F(TimerTest, ADueTimerCompletesInsideStartWithNoTimeLeft) {
  Watch(1h)->Release();
  EXPECT_TRUE(Watch(0s)->IsExpired());
  EXPECT_EQ(Completions, 1);
}

TEST_F(TimerTest, SkippedTimeMovesItOn) {
  const auto timer = Watch(2h);
  Message::Other::TimeLapsChanged::Publish({.Full = Seconds(1h).count(), .Delta = Seconds(1h).count()});
  EXPECT_EQ(timer->TimeLeft(), 1h - 1ms);
  Message::Other::TimeLapsChanged::Publish({.Full = Seconds(2h).count(), .Delta = Seconds(1h).count()});
  EXPECT_EQ(Completions, 1);
}

// A repeating timer that was due at its start is never repeated: a time skip completes it again once, as it does any
// completed timer, and does not set it completing in every frame.
TEST_F(TimerTest, ARepeatingTimerDueAtItsStartCompletesOnceMorePerSkip) {
  const auto timer = Watch(0s, Repeat::Yes);
  EXPECT_EQ(Completions, 1);
  EXPECT_EQ(TakeErrors("You try repeat negative timer!"), 1);
  Message::Other::TimeLapsChanged::Publish({.Full = 10, .Delta = 10});
  RunFor(2s);
  EXPECT_EQ(Completions, 2);
  EXPECT_TRUE(timer->IsExpired());
}

TEST_F(TimerTest, AListenerMayReleaseItAndStartAnother) {
  const auto repeating = Watch(500ms, Repeat::Yes);
  const auto ticking = Watch(5s);
  const auto immediate = Watch(1h);
  Ref<Timer> successor;
  repeating->CompletedEvent.Subscribe([&] { repeating->Release(); }).Detach();
  ticking->TickEvent.Subscribe([&] { ticking->Release(); }).Detach();
  immediate->CompletedEvent.Subscribe([&] { immediate->Release(), successor = Watch(3s); }).Detach();
  immediate->CompleteImmediate();
  RunFor(10s);
  EXPECT_EQ(Completions, 3);
  // The successor is the fourth to begin in its frame, so its first tick comes sooner: one more before the end.
  EXPECT_EQ(Ticks, 1 + 1 + 1 + 4);
}

// A town's contracts all begin counting as it loads; their ticks must not all land in one frame, nor come later.
TEST_F(TimerTest, TimersBegunTogetherTickInDifferentFramesWithinASecond) {
  const TimeSpan start = Time::RealTime();
  std::map<int64_t, int> ticksByFrame;
  std::vector<Ref<Timer>> timers;
  for (int index = 0; index < 500; ++index) {
    const auto timer = timers.emplace_back(Timer::Create(1h, Repeat::No, AutoStart::No));
    timer->TickEvent.Subscribe([&] { ++ticksByFrame[Time::FrameCount()]; }).Detach();
    timer->Start();
  }
  Message::Other::TimeLapsChanged::Publish({.Full = 60, .Delta = 60});
  RunFor(1s);
  EXPECT_LE(std::ranges::max(ticksByFrame | std::views::values), 20);
  RunFor(1s);
  int ticks = 0;
  for (const auto& [frame, count] : ticksByFrame) ticks += count;
  EXPECT_EQ(ticks, 1000);
  const TimeSpan trulyLeft = TimeSpan(1h - 1ms - 60s) - (Time::RealTime() - start);
  for (const auto& timer : timers) EXPECT_LE(timer->TimeLeft() - trulyLeft, TimeSpan(1s));
}

// Released, a timer lets go of its awaited tick at once, not when that tick would have come: a reload releases a
// town's thousands of timers, and their memory would stay held for a second, a minute for the long ones.
TEST_F(TimerTest, ReleasedTimersGiveTheirMemoryBackAtOnce) {
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "The sanitizers bring an allocator of their own";
#endif
  Step();
  const int64_t before = MemoryStatistics::Read().HeapInUse;
  std::vector<Ref<Timer>> timers;
  for (int index = 0; index < 20'000; ++index)
    timers.push_back(
        Timer::Create(index % 2 ? TimeSpan(10s) : TimeSpan(Days(3)), index % 3 ? Repeat::No : Repeat::Yes));
  RunFor(2s);
  for (int index = 0; index < 20'000; index += 4) timers[index]->Rewind(1s);
  const int64_t held = MemoryStatistics::Read().HeapInUse - before;
  for (const Ref<Timer>& timer : std::exchange(timers, {})) timer->Release();
  const int64_t kept = MemoryStatistics::Read().HeapInUse - before;
  EXPECT_LT(kept, held / 20) << "of " << held << " bytes";
}

using TaskUtilityTest = EngineTest;

TEST_F(TaskUtilityTest, ExecuteTriesOnceLessThanItsRetries) {
  int attempts = 0;
  const auto attempt = [&](CancellationToken) {
    return ++attempts < 4 ? throw Error("busy") : Task<int>::FromResult(7);
  };
  EXPECT_EQ(Await(TaskUtility::Execute<int>(attempt, 3, 1s, {}, LogFailure::Yes)), std::nullopt);
  EXPECT_EQ(TakeErrors("Execute exception: busy\n"), 2);
  EXPECT_EQ(Await(TaskUtility::Execute<int>(attempt, 3, 1s, {})), 7);
}

TEST_F(TaskUtilityTest, ExecuteGivesUpAtOnceOnACancellationOrNoRetries) {
  int attempts = 0;
  const auto cancelled = [&](CancellationToken) -> Task<int> {
    ++attempts;
    throw CancelledError();
  };
  const auto execution = TaskUtility::Execute<int>(cancelled, 5, 1h, {}, LogFailure::Yes);
  EXPECT_TRUE(execution.IsDone());
  EXPECT_EQ(execution.Result(), std::nullopt);
  EXPECT_TRUE(TaskUtility::Execute<int>(cancelled, 1, 1h, {}).IsDone());
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(TakeErrors(), 0);
}

TEST_F(TaskUtilityTest, SafeAwaitLogsFailuresButNotCancellations) {
  const TaskSource<int> failing;
  const TaskSource<> cancelled;
  const auto first = SafeAwait(failing.GetTask());
  const auto second = SafeAwait(cancelled.GetTask());
  failing.Fail("drought");
  cancelled.Cancel();
  EXPECT_FALSE(first.Result() || second.Result());
  EXPECT_EQ(TakeErrors("[Exception (Default)] drought"), 1);
}

// Whatever the watched task ends with reaches the callbacks, and a session's end stops none of them.
TEST_F(TaskUtilityTest, AwaitCallsBackHoweverTheTaskEnds) {
  std::vector<std::string> heard;
  const auto onResult = [&] { heard.push_back("result"); };
  const auto onException = [&](std::exception_ptr error) {
    heard.push_back(IsCancellation(error) ? "cancelled" : "failed: " + MessageOf(error));
  };

  Tidewell::Await(Task<>::Completed(), onResult, onException);
  EXPECT_EQ(heard, (std::vector<std::string>{"result"}));

  const TaskSource<> cancelled;
  Tidewell::Await(cancelled.GetTask(), onResult, onException);
  cancelled.Cancel();
  const TaskSource<int> throwing;
  Tidewell::Await<int>(throwing.GetTask(), [](int) { throw Error("no room"); }, onException);
  throwing.Complete(3);
  const TaskSource<> unwatched;
  Tidewell::Await(unwatched.GetTask(), onResult);
  unwatched.Cancel();
  EXPECT_EQ(heard, (std::vector<std::string>{"result", "cancelled", "failed: no room"}));

  const TaskSource<> outlasting;
  Tidewell::Await(outlasting.GetTask(), onResult, onException);
  SessionState::Current().Cancellation.CancelAndRenew();
  outlasting.Complete();
  EXPECT_EQ(heard.back(), "result");
  EXPECT_TRUE(UntakenErrors().empty());
}

// A session's end gives up a wait with no token of its own, silently, while the work goes on; so does a failure whose
// logging the caller turned off.
TEST_F(TaskUtilityTest, SafeAwaitGivesUpWithTheSessionAndLogsOnlyWhenAsked) {
  const TaskSource<int> work;
  const auto waited = SafeAwait(work.GetTask());
  SessionState::Current().Cancellation.CancelAndRenew();
  EXPECT_EQ(waited.Result(), std::nullopt);
  EXPECT_FALSE(work.IsDone());

  const TaskSource<> quiet;
  const auto unlogged = SafeAwait(quiet.GetTask(), {}, LogFailure::No);
  quiet.Fail("drought");
  EXPECT_FALSE(unlogged.Result());
  EXPECT_TRUE(UntakenErrors().empty());
}

}  // namespace
}  // namespace Tidewell
