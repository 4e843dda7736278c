#include "game/core/tasks/thread_commands.h"

#include <string>

#include "engine/loop/workers.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

struct ThreadCommandsTest : EngineTest {};

// A command built with a function and its argument applies one to the other away from the main thread, and its
// caller carries on in a later frame with the result or the failure.
TEST_F(ThreadCommandsTest, AFunctionOfAnArgumentRunsOnAWorkerAndAnswersInALaterFrame) {
  bool workedOnMain = true;
  const Task<std::string> answer = ThreadFuncCommand<int, std::string>{[&workedOnMain](int count) {
                                                                         workedOnMain = IsMainThread();
                                                                         return std::string(count, 'w');
                                                                       },
                                                                       3}
                                       .Execute();
  const Task<std::string> failing =
      ThreadFuncCommand<int, std::string>{[](int) -> std::string { throw Error("squall"); }, 1}.Execute();
  EXPECT_FALSE(answer.IsDone());
  EXPECT_FALSE(failing.IsDone());
  Step();
  EXPECT_EQ(answer.Result(), "www");
  EXPECT_FALSE(workedOnMain);
  EXPECT_EQ(MessageOf(failing.Failure()), "squall");
}

}  // namespace
}  // namespace Tidewell
