#include <atomic>
#include <chrono>
#include <thread>

#include "base/async/when.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/loop/workers.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

using LoopTest = EngineTest;

TEST_F(LoopTest, GameTimeIsScaledAndCappedWhileRealTimeCountsSuspension) {
  Time::SetMaximumDeltaTime(0.1f);
  Time::SetTimeScale(0.5f);
  const Task<> game = Delay(1s);
  const Task<> real = DelayRealTime(1h);
  Engine::Current().Suspend(1h);
  Engine::Current().Step(10s);
  EXPECT_TRUE(real.IsDone());
  EXPECT_NEAR(Time::DeltaTime(), 0.05f, 1e-6);

  RunFor(1800ms);
  EXPECT_FALSE(game.IsDone());
  RunFor(200ms);
  EXPECT_TRUE(game.IsDone());
}

TEST_F(LoopTest, WaitsEndInALaterFrameOrWithTheirToken) {
  const CancellationSource source;
  int rounds = 0;
  const Task<> loop = [count = &rounds, token = source.Token()](this auto) -> Task<> {
    for (;; ++*count) co_await Delay(0s, token);
  }();
  const Task<> condition = WaitUntil([&] { return rounds == 2; });
  const Task<bool> forever = WasCancelled(DelayRealTime(TimeSpan::max()));
  Step(3);
  EXPECT_EQ(rounds, 3);
  EXPECT_TRUE(condition.IsSucceeded());
  source.Cancel();
  EXPECT_TRUE(loop.IsCancelled());
  RestartEngine();
  EXPECT_TRUE(forever.Result());
}

TEST_F(LoopTest, AFailingHookDoesNotStopTheFrame) {
  const Subscription failing = Loop::On(Stage::Frame).Subscribe([] { throw Error("hail"); });
  const Task<> end = WaitForStage(Stage::EndOfFrame);
  Step();
  EXPECT_TRUE(end.IsDone());
  EXPECT_EQ(TakeErrors("hail"), 1);
}

TEST_F(LoopTest, WorkComesBackInTheNextFrame) {
  const Task<bool> onMain = ComputeOnWorker([] { return IsMainThread(); });
  const Task<> failing = RunOnWorker([] { throw Error("frost"); });
  EXPECT_FALSE(onMain.IsDone());
  Step();
  EXPECT_FALSE(onMain.Result());
  EXPECT_EQ(MessageOf(failing.Failure()), "frost");
}

// On the virtual clock the next frame waits for what the workers were given, and counts how long it waited.
TEST_F(LoopTest, TheVirtualClocksWaitForTheWorkersIsCounted) {
  const auto before = WorkerWaitTime();
  const Task<> slow = RunOnWorker([] { std::this_thread::sleep_for(std::chrono::milliseconds(30)); });
  Step();
  EXPECT_TRUE(slow.IsSucceeded());
  const auto waited = WorkerWaitTime() - before;
  EXPECT_GE(waited, std::chrono::milliseconds(20));
  Step();
  EXPECT_EQ(WorkerWaitTime() - before, waited);
}

// Another thread posts while engines, and their pools, come and go: each post runs on the main thread of the engine
// that took it, or is dropped with its pool, and none reaches a pool that has stopped.
TEST_F(LoopTest, PostsFromAnotherThreadBearThePoolsStop) {
  std::atomic<bool> isPosting = true;
  std::atomic<int> ranOffTheMainThread = 0;
  std::atomic<int> ran = 0;
  std::thread poster([&] {
    while (isPosting)
      PostToMainThread([&] {
        ++ran;
        if (!IsMainThread()) ++ranOffTheMainThread;
      });
  });
  // On a busy machine the poster's thread may start late: go on until it has been heard at least once.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int engine = 0; engine < 20 || (ran == 0 && std::chrono::steady_clock::now() < deadline); ++engine) {
    Await(RunOnWorker([] {}));
    Step();
    RestartEngine();
  }
  isPosting = false;
  poster.join();
  EXPECT_GT(ran, 0);
  EXPECT_EQ(ranOffTheMainThread, 0);
}

}  // namespace
}  // namespace Tidewell
