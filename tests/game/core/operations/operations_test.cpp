/*
 * Drives the operation queues and the cancellable operation by hand: a TaskSource stands for work
 * in progress, and completing or failing it moves the code under test on at once, without frames.
 * A queue starts one operation at a time, while a CancellableOperation replaces its current run
 * with the next. In both, a caller's task ends as succeeded even when the work failed, and the
 * failure goes to the log.
 */
#include "base/diagnostics/errors.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/core/operations/cancellable_operation.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using OperationsTest = EngineTest;

TEST_F(OperationsTest, QueueRunsInOrderPastFailuresAndReentry) {
  const auto queue = New<AwaitableOperationQueue>();
  std::string order;
  // The letter is added when the queue calls the operation, not when it is queued, so the string
  // shows the order of starts. An empty Task counts as finished work.
  const auto step = [&](char name, Task<> work) {
    return queue->Execute([&order, name, work] {
      order += name;
      return work;
    });
  };
  const TaskSource<> first, second;
  // "d" is queued from inside the completion of "a", when "b" and "c" are already waiting, so it
  // has to come last.
  step('a', first.GetTask()).WhenDone([&] { step('d', {}).Forget(); });
  const Task<> failing = step('b', second.GetTask());
  step('c', {}).Forget();
  EXPECT_EQ(order, "a");
  first.Complete();
  EXPECT_EQ(order, "ab");
  second.Fail("boom");
  EXPECT_EQ(order, "abcd");
  EXPECT_TRUE(failing.IsSucceeded());
  EXPECT_EQ(TakeErrors("Awaitable operation queue exception: boom"), 1);
}

TEST_F(OperationsTest, ManualQueueWaitsAndDisposeReleasesEveryCaller) {
  // In manual mode the first operation still starts at once on the idle queue, but a finished one
  // does not pull in the next. ExecuteNext does that, and refuses while something is running.
  const auto queue = New<AwaitableDataQueue<int>>(AwaitableOperationQueue::Mode::Manual);
  const TaskSource<> first, never;
  queue->Execute([&] { return first.GetTask(); }, 1).Forget();
  const Task<> running = queue->Execute([&] { return never.GetTask(); }, 2);
  const Task<int> waiting = queue->ExecuteForResult<int>([](int data) { return Task<int>::FromResult(data); }, 3);
  EXPECT_FALSE(queue->ExecuteNext());
  first.Complete();
  EXPECT_EQ(queue->Operations(), (std::vector{2, 3}));
  EXPECT_TRUE(queue->ExecuteNext());
  EXPECT_EQ(queue->CurrentOperation(), 2);
  // Dispose ends the running caller although its work never finishes. The waiting one gets the
  // default 0; its operation would have returned 3, so it was not run.
  queue->Dispose();
  EXPECT_TRUE(running.IsSucceeded());
  EXPECT_EQ(waiting.Result(), 0);
}

TEST_F(OperationsTest, AnOlderRunThatEndsLateLeavesTheNewerOneCancellable) {
  CancellableOperation operation;
  const TaskSource<> slow, never;
  int completions = 0;
  // This operation ignores its token, so its work is still open when the second run takes over.
  // Its late end must not clear the cancellation state that now belongs to the newer run.
  operation.Run([&](CancellationToken) { return slow.GetTask(); }, [&] { ++completions; }).Forget();
  const Task<> newer =
      operation.Run([&](CancellationToken token) { return never.GetTask().WithToken(token); }, [&] { ++completions; });
  slow.Complete();
  EXPECT_FALSE(newer.IsDone());
  operation.Cancel();
  EXPECT_TRUE(newer.IsSucceeded());
  EXPECT_EQ(completions, 2);
}

TEST_F(OperationsTest, EveryRunEndsCompleteWhateverItsOperationDoes) {
  CancellableOperation operation;
  int completions = 0;
  const auto count = [&] { ++completions; };
  // Both operations throw before they return a task, and the run still has to finish and call its
  // completion callback.
  const Task<> failing = operation.Run([](CancellationToken) -> Task<> { throw std::runtime_error("boom"); }, count);
  const Task<> cancelled = operation.Run([](CancellationToken) -> Task<> { throw CancelledError(); }, count);
  EXPECT_TRUE(failing.IsSucceeded() && cancelled.IsSucceeded());
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(TakeErrors("[CancellableOperation] Exception: boom\n"), 1);

  // The older run's token is cancelled before the newer operation is called, and so is an outer token's.
  const TaskSource<> never;
  CancellationToken older;
  // The assignment inside the argument copies the token out for later. No completion callback is
  // passed, so only the last run raises the count from 2 to 3.
  operation.Run([&](CancellationToken token) { return never.GetTask().WithToken(older = token); }).Forget();
  CancellationSource outer;
  bool olderCancelled = false;
  CancellationToken newer;
  const Task<> last = operation.Run(
      [&](CancellationToken token) {
        // Read inside the operation, because a check after Run returned could not tell whether the
        // older token was cancelled before or after this call.
        olderCancelled = older.IsCancelled();
        return never.GetTask().WithToken(newer = token);
      },
      count, outer.Token());
  EXPECT_TRUE(olderCancelled);
  outer.Cancel();
  EXPECT_TRUE(newer.IsCancelled());
  EXPECT_TRUE(last.IsSucceeded());
  EXPECT_EQ(completions, 3);
}

}  // namespace Tidewell
