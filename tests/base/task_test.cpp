/*
 * Settles tasks by hand: a TaskSource stands for work under way, coroutines await its task, and
 * settling the source resumes them inside that call, so results are read straight after with no
 * frame stepped. The outcome, a value, a failure or a cancellation, passes down the chain of tasks
 * that await it. Later tests cut waits with tokens, combine tasks, and check the memory blocks
 * that are taken and given back by size.
 */
#include "base/async/task.h"

#include <cstring>
#include <thread>

#include "base/async/scope_guard.h"
#include "base/async/task_memory.h"
#include "base/async/task_source.h"
#include "base/async/when.h"
#include "base/object/live_objects.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

using TaskTest = EngineTest;

struct Journal : public virtual Object {
  Task<> Note(Task<> wait, std::string word) {
    co_await wait;
    Text += word;
  }

  std::string Text;
};

Task<int> PlusOne(Task<int> number) { co_return co_await number + 1; }

TEST_F(TaskTest, StartsAtOnceAndResumesItsWaitersInsideTheCompletion) {
  const auto journal = New<Journal>();
  const TaskSource<> source;
  // A default Task is already complete, so this note runs to its end inside the call; the two
  // below suspend and later resume in the order in which they began to wait.
  journal->Note({}, "a").Forget();
  journal->Note(source.GetTask(), "b").Forget();
  journal->Note(source.GetTask(), "c").Forget();
  EXPECT_EQ(journal->Text, "a");

  EXPECT_TRUE(source.Complete());
  EXPECT_EQ(journal->Text, "abc");
  EXPECT_FALSE(source.Cancel());
  EXPECT_TRUE(source.GetTask().IsSucceeded());
}

TEST_F(TaskTest, KeepsItsObjectAliveUntilPendingWaitsAreCancelled) {
  // The reference to the Journal is a temporary, gone at the end of this line; from here only the
  // suspended coroutine keeps the object counted.
  const Task<> task = New<Journal>()->Note(TaskSource<>().GetTask(), "never");
  EXPECT_EQ(LiveObjects()["Journal"], 1);
  CancelPendingWaits();
  EXPECT_TRUE(task.IsCancelled());
  EXPECT_EQ(LiveObjects()["Journal"], 0);
}

TEST_F(TaskTest, LongChainsDoNotGrowTheStack) {
  constexpr int length = 200'000;
  const TaskSource<int> source;
  Task<int> chain = source.GetTask();
  // Each link awaits the one before, so completing the source sets off 200,000 resumptions in a
  // row; nested calls, one per link, would overflow the stack.
  for (int link = 0; link < length; ++link) chain = PlusOne(chain);
  source.Complete(0);
  EXPECT_EQ(chain.Result(), length);

  // Taking the closure by value puts a copy in the coroutine's frame. Here each awaited task is
  // already finished, the other way in which a long run could nest.
  const Task<int> loop = [](this auto) -> Task<int> {
    int sum = 0;
    while (sum < length) sum = co_await PlusOne(Task<int>::FromResult(sum));
    co_return sum;
  }();
  EXPECT_EQ(loop.Result(), length);
}

TEST_F(TaskTest, ForgottenFailuresAreReportedButCancellationsAreNot) {
  const TaskSource<int> failing;
  const TaskSource<int> cancelled;
  PlusOne(failing.GetTask()).Forget();
  PlusOne(cancelled.GetTask()).Forget();
  failing.Fail("no rain");
  cancelled.Cancel();
  EXPECT_EQ(TakeErrors("no rain"), 1);
}

TEST_F(TaskTest, ASettledWaitThrowsNothingAndLeavesTheOutcomeToAsk) {
  const auto settle = [](this auto, Task<int> wait) -> Task<std::string> {
    // Awaiting Settled() returns normally whatever the outcome, so the code has to ask for it, and
    // reads Result() only once cancellation and failure are ruled out.
    co_await wait.Settled();
    co_return wait.IsCancelled() ? "cancelled"
    : wait.Failure()             ? MessageOf(wait.Failure())
                                 : std::to_string(wait.Result());
  };
  const TaskSource<int> cancelled;
  const TaskSource<int> failing;
  const TaskSource<int> answered;
  const Task<std::string> afterCancel = settle(cancelled.GetTask());
  const Task<std::string> afterFailure = settle(failing.GetTask());
  const Task<std::string> afterAnswer = settle(answered.GetTask());
  EXPECT_FALSE(afterCancel.IsDone());
  cancelled.Cancel();
  failing.Fail("no rain");
  answered.Complete(7);
  EXPECT_EQ(afterCancel.Result(), "cancelled");
  EXPECT_EQ(afterFailure.Result(), "no rain");
  EXPECT_EQ(afterAnswer.Result(), "7");
  EXPECT_EQ(settle(Task<int>::FromResult(3)).Result(), "3");
}

TEST_F(TaskTest, ATokenEndsTheWaitButNotTheWork) {
  const CancellationSource outer;
  const TaskSource<int> work;
  // The linked sources in between are temporaries, yet cancelling outer still reaches this token
  // through both of them.
  const Task<int> cut =
      work.GetTask().WithToken(CancellationSource::Linked(CancellationSource::Linked(outer.Token()).Token()).Token());
  const Task<int> whole = work.GetTask().WithToken(CancellationSource().Token());
  outer.Cancel();
  EXPECT_TRUE(WasCancelled(cut).Result());
  work.Complete(4);
  EXPECT_EQ(whole.Result(), 4);
  // A token already cancelled wins even over a task that is already complete.
  EXPECT_TRUE(Task<>().WithToken(outer.Token()).IsCancelled());
}

TEST_F(TaskTest, CancellationCallsBackInOrderAndSkipsDroppedHandles) {
  const CancellationSource source;
  std::string calls;
  Subscription second;
  // Dropping a handle during the cancellation stops a callback that has not run yet: 1 resets
  // second, so 2 is skipped and 3 follows. Registering on a cancelled source calls back at once,
  // which adds the 4.
  const Subscription first = source.Token().Register([&] { calls += "1", second.Reset(); });
  second = source.Token().Register([&] { calls += "2"; });
  const Subscription third = source.Token().Register([&] { calls += "3"; });
  source.Cancel();
  source.Cancel();
  source.Token().Register([&] { calls += "4"; }).Reset();
  EXPECT_EQ(calls, "134");
}

TEST_F(TaskTest, CombinesTasks) {
  const TaskSource<int> slow;
  const TaskSource<int> fast;
  const TaskSource<> broken;
  // Results keep the order of the inputs, so slow's 1 comes first though it completes last.
  const auto all = WhenAll(std::vector{slow.GetTask(), fast.GetTask()});
  const auto any = WhenAny({slow.GetTask(), fast.GetTask()});
  const auto failing = WhenAll({slow.GetTask(), broken.GetTask()});
  fast.Complete(2);
  broken.Fail("broken");
  EXPECT_EQ(any.Result(), 1u);
  EXPECT_EQ(MessageOf(failing.Failure()), "broken");
  EXPECT_FALSE(all.IsDone());
  slow.Complete(1);
  EXPECT_EQ(all.Result(), (std::vector{1, 2}));
}

// Blocks of every size stay whole while others of their size are in use, whichever thread frees them, and a freed block
// is what the next of its size gets.
TEST_F(TaskTest, TaskMemoryIsKeptBySizeAndFreedFromAnyThread) {
  struct Block {
    unsigned char* Bytes;
    size_t Size;
  };
  const auto take = [](size_t count) {
    std::vector<Block> blocks;
    for (size_t index = 0; index < count; ++index) {
      // The remainder is taken before the 1 is added: index 67 gives 1 + 2479 = 2480, and index 68
      // wraps round to 1 + 16 = 17.
      const size_t size = 1 + index * 37 % 2500;
      auto* const bytes = static_cast<unsigned char*>(Detail::TakeTaskMemory(size));
      std::memset(bytes, static_cast<int>(index % 251), size);
      blocks.push_back({bytes, size});
    }
    return blocks;
  };
  // The expected byte is worked out again from the position, so the blocks must stay in the order
  // in which take() filled them.
  const auto intact = [](const std::vector<Block>& blocks) {
    for (size_t index = 0; index < blocks.size(); ++index)
      for (size_t at = 0; at < blocks[index].Size; ++at)
        if (blocks[index].Bytes[at] != index % 251) return false;
    return true;
  };
  const auto give = [](const std::vector<Block>& blocks) {
    for (const Block& block : blocks) Detail::GiveTaskMemory(block.Bytes, block.Size);
  };

  const auto first = take(400);
  EXPECT_TRUE(intact(first));
  std::thread([&] { give(first); }).join();
  std::vector<Block> onWorker;
  // These blocks outlive the thread that took them and are freed on this one; join() lets the
  // vector be read here without a lock.
  std::thread([&] { onWorker = take(400); }).join();
  EXPECT_TRUE(intact(onWorker));
  const auto second = take(400);
  EXPECT_TRUE(intact(onWorker) && intact(second));
  give(onWorker);
  give(second);

  if (!Detail::KeepsTaskMemory) GTEST_SKIP() << "A sanitizer's build leaves memory to the general allocator";
  void* const block = Detail::TakeTaskMemory(100);
  Detail::GiveTaskMemory(block, 100);
  // A request for 97 gets the block of 100 back: blocks are kept by a rounded size, not by the
  // exact one.
  void* const again = Detail::TakeTaskMemory(97);
  EXPECT_EQ(again, block);
  Detail::GiveTaskMemory(again, 97);
}

}  // namespace
}  // namespace Tidewell
