/*
 * Checks the rules RegattaExtension applies to tasks and boats: whether a task is open at a given
 * moment, and how completed tasks add up to a boat's score and to the best score among boats.
 * Tasks are built in memory by a helper, and the time is passed in, so no result depends on the
 * clock.
 */
#include <gtest/gtest.h>

#include "base/json/json.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/server/regatta_response.h"

namespace Tidewell {
namespace {

const DateTime Now = DateTime::FromUnixSeconds(1'800'000'000);

// The default start, the Unix epoch, lies long before Now, so a task built without one is not
// waiting to come back.
Ref<RegattaTask> Task(RegattaTaskState state, int32_t score, DateTime start = DateTime::UnixEpoch()) {
  const auto task = New<RegattaTask>();
  task->SetState(state);
  task->SetScore(score);
  task->SetStartTime(start);
  return task;
}

TEST(RegattaRulesTest, ATaskIsOpenWhileFreeOrRunningAndNotWaitingToComeBack) {
  struct Case {
    RegattaTaskState State;
    DateTime Start;
    bool Open;
  };
  const std::vector<Case> cases = {
      {RegattaTaskState::StateIdle, DateTime::UnixEpoch(), true},
      {RegattaTaskState::StateInactive, Now - std::chrono::hours(1), true},
      {RegattaTaskState::StateActive, Now, true},
      {RegattaTaskState::StateIdle, Now + std::chrono::hours(1), false},  // Removed: it comes back in an hour.
      {RegattaTaskState::StateComplete, DateTime::UnixEpoch(), false},
      {RegattaTaskState::StateCanceled, DateTime::UnixEpoch(), false},
      {RegattaTaskState::StateFailed, DateTime::UnixEpoch(), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RegattaExtension::IsNotCanceled(Task(c.State, 0, c.Start), Now), c.Open)
        << "state " << static_cast<int>(c.State);
}

TEST(RegattaRulesTest, OnlyCompletedTasksScore) {
  const auto boat = RegattaBoat::FromJson(Json::Parse(R"({"neighborhood": 7, "name": "Rovers", "tasks": []})"));
  // The parsed list is empty; Tasks() gives access to the boat's own list, which is replaced here.
  boat->Tasks() = {Task(RegattaTaskState::StateComplete, 10), Task(RegattaTaskState::StateComplete, 20),
                   Task(RegattaTaskState::StateComplete, 5),  Task(RegattaTaskState::StateCanceled, 40),
                   Task(RegattaTaskState::StateActive, 30),   nullptr};
  // 10 + 20 + 5 = 35 from three tasks; the canceled 40 and the running 30 add nothing, and the
  // null entry is skipped.
  const auto [count, score] = RegattaExtension::GetScoreAndCompleteCount(boat);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(score, 35);
  const auto empty = RegattaBoat::FromJson(Json::Parse(R"({"neighborhood": 8, "name": "Lights", "tasks": []})"));
  EXPECT_EQ(RegattaExtension::GetMaxScore({boat, empty}), 35);
  // With no boats the maximum is 0, not an error.
  EXPECT_EQ(RegattaExtension::GetMaxScore({}), 0);
}

}  // namespace
}  // namespace Tidewell
