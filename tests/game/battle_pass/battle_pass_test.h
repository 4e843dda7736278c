#pragma once

#include <string>

#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "tests/support/profile_test.h"

namespace Tidewell {

// The feed of seasons runs; the test starts the farm itself.
class BattlePassFeedTest : public ProfileTest {
protected:
  static constexpr char LevelSevenFarm[] =
      R"({"consumables": {"level": 7, "coin": 100}, "locations": {"town": {"state": "started"}}})";

  void SetUp() override {
    ProfileTest::SetUp();
    RunsBattlePasses = true;
  }

  static Ref<IBattlePass> Season() { return BattlePassLocation::ActiveSeason(); }

  // The first season, once its session has started.
  Ref<IBattlePass> AwaitStartedSeason() {
    RunUntil([] {
      const auto season = Season();
      return season && BattlePassUtility::HasStartedSession(*season);
    });
    return Season();
  }

  static Ref<IBattlePassStaticTask> StaticTask(const IBattlePass& season, const std::string& uid) {
    for (const auto& task : season.ActiveStaticTasks())
      if (task->Uid() == uid) return task;
    return nullptr;
  }
};

// A farm of level 7 in its own town, whose feed offers it the first season.
class BattlePassTest : public BattlePassFeedTest {
protected:
  void SetUp() override {
    BattlePassFeedTest::SetUp();
    HasConsented = true;
    StartWithState(LevelSevenFarm);
  }
};

}  // namespace Tidewell
