#pragma once

#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "tests/support/profile_test.h"

namespace Tidewell {

// A farm of level 7 in its own town, whose feed offers it the first season.
class BattlePassTest : public ProfileTest {
protected:
  static constexpr char LevelSevenFarm[] =
      R"({"consumables": {"level": 7, "coin": 100}, "locations": {"town": {"state": "started"}}})";

  void SetUp() override {
    ProfileTest::SetUp();
    RunsBattlePasses = true;
    HasConsented = true;
    StartWithState(LevelSevenFarm);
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
};

}  // namespace Tidewell
