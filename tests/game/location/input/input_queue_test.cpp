/*
 * Checks that one drain stops at 99 actions and gets past one that throws.
 */
#include "base/diagnostics/errors.h"
#include "game/location/input/pointer/input_queue_handler.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using InputQueueTest = EngineTest;

TEST_F(InputQueueTest, ADrainRunsNinetyNineActionsAndSurvivesAFailure) {
  InputQueueHandler queue;
  int runs = 0;
  queue.QueueInput([] { throw Error("boom"); });
  queue.QueueInput([&] {
    queue.QueueInput([&] { ++runs; });
    EXPECT_EQ(runs, 1);
  });
  for (int i = 0; i < 118; ++i) queue.QueueInput([&] { ++runs; });
  queue.ProcessInputQueue();
  queue.ProcessInputQueue();
  // The throw, the nesting action and 97 increments make 99. The nested increment ran at once, so
  // runs is 1 + 97.
  EXPECT_EQ(runs, 98);
  EXPECT_EQ(TakeErrors("boom"), 1);
}

}  // namespace Tidewell
