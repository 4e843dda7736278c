#include <gtest/gtest.h>

#include "game/battle_pass/commands/battle_pass_score_commands.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "game/core/messages/battle_pass_messages.h"
#include "game/core/messages/contract_messages.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/attachments/attachment_container.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

constexpr char LevelSevenFarm[] =
    R"({"consumables": {"level": 7, "coin": 100}, "locations": {"town": {"state": "started"}}})";

// A farm of level 7 that the feed offers its first season.
class BattlePassSeasonTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    RunsBattlePasses = true;
    StartWithState(LevelSevenFarm);
    Listen();
  }

  // Each start brings a new message bus.
  void Listen() {
    _messages.Clear();
    _messages += Message::BattlePass::Started::Subscribe([this] { ++Started; });
    _messages += Message::BattlePass::Reward::Unlocked::Subscribe(
        [this](const Message::BattlePass::Reward::Unlocked& unlocked) { Unlocked.push_back(unlocked.Reward); });
  }

  void Restart() {
    RestartGame(1min);
    Listen();
  }

  static Ref<IBattlePass> Season() { return BattlePassLocation::ActiveSeason(); }

  Ref<IBattlePass> AwaitStartedSeason() {
    RunUntil([] {
      const auto season = Season();
      return season && BattlePassUtility::HasStartedSession(*season);
    });
    return Season();
  }

  Json StoredSeason() { return SavedState()["battlepass"]["events"]["bp_harbour"]; }

  static Ref<IBattlePassStaticTask> StaticTask(const IBattlePass& season, const std::string& uid) {
    for (const auto& task : season.ActiveStaticTasks())
      if (task->Uid() == uid) return task;
    return nullptr;
  }

  // What a field's harvest announces.
  void Harvest(const std::string& crop, int count) {
    const auto config = Await(ConsumableUtility::TryGetConsumableConfigByUid(crop));
    const auto goods =
        New<AttachmentContainer>(std::vector<Ref<BaseAttachment>>{New<ItemConsumableAttachment>(config, count)});
    Message::Contract::Collected::Publish(nullptr, nullptr, goods);
    RunFor(1s);
  }

  int Started = 0;
  BattlePassRewards Unlocked;
  Subscriptions _messages;
};

// The season begins by itself in the town: its record holds the window, the start score and the rewards that score
// reaches, and nothing of it repeats at the next start.
TEST_F(BattlePassSeasonTest, ALevelSevenFarmBeginsTheSeasonWithItsStartRewardsWaiting) {
  const auto season = AwaitStartedSeason();
  ASSERT_TRUE(season);
  EXPECT_EQ(season->Uid(), "bp_harbour");
  EXPECT_EQ(season->Score(), 10);
  const Json record = StoredSeason();
  EXPECT_EQ(record["closed"].As<bool>(), false);
  EXPECT_EQ(record["score"].As<int>(), 10);
  EXPECT_EQ(record["battlePassUID"].As<std::string>(), "bp_harbour");
  EXPECT_LT(record["startTime"].As<int64_t>(), record["endTime"].As<int64_t>());
  ASSERT_EQ(record["rewards"].Size(), 2u) << record.ToText();
  EXPECT_EQ(record["rewards"].Items()[0]["i"].As<std::string>(), "coin");
  EXPECT_TRUE(record.Contains("generatedRewards"));

  Restart();
  const auto again = AwaitStartedSeason();
  EXPECT_EQ(Started, 0) << "a restored season does not start again";
  EXPECT_EQ(again->Score(), 10);
  EXPECT_EQ(again->Rewards().size(), 2u);
}

// Opening the tasks begins the first day's tasks; a harvest counts toward the crop task, which pays its score once,
// unlocks the rewards it passes, and keeps its progress over a restart.
TEST_F(BattlePassSeasonTest, AHarvestCompletesTheCropTaskAndItsScoreUnlocksTheNextRewards) {
  auto season = AwaitStartedSeason();
  Await(season->InitializeTasks(true));
  const auto corn = StaticTask(*season, "bp_harbour_s_corn");
  ASSERT_TRUE(corn);
  EXPECT_EQ(corn->State(), "active");
  EXPECT_EQ(corn->RequiredCount(), 10);
  EXPECT_EQ(season->CurrentDailyTasks().size(), 3u) << "one for each tier";

  Harvest("corn", 4);
  EXPECT_EQ(corn->CurrentCount(), 4);
  Restart();
  season = AwaitStartedSeason();
  Await(season->InitializeTasks(false));
  const auto restored = StaticTask(*season, "bp_harbour_s_corn");
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->CurrentCount(), 4);

  Harvest("wheat", 9);
  EXPECT_EQ(restored->CurrentCount(), 4) << "another crop does not count";
  Harvest("corn", 9);
  EXPECT_EQ(restored->CurrentCount(), 10) << "the count stops at the goal";
  EXPECT_TRUE(restored->IsWaiting());
  EXPECT_EQ(season->Score(), 60);
  ASSERT_EQ(Unlocked.size(), 2u);
  EXPECT_EQ(Unlocked[0]->Score(), 60);
  Harvest("corn", 3);
  EXPECT_EQ(season->Score(), 60) << "the score is given once";

  const Json record = StoredSeason();
  EXPECT_EQ(record["score"].As<int>(), 60);
  EXPECT_EQ(record["tasks_s"]["bp_harbour_s_corn"]["state"].As<std::string>(), "waiting");
  EXPECT_EQ(record["rewards"].Size(), 4u);
}

// A reached reward is given once and leaves the pending list, also in the stored record.
TEST_F(BattlePassSeasonTest, ClaimingTheStartRewardGivesItsGoodsOnce) {
  const auto season = AwaitStartedSeason();
  const auto coins = season->Rewards().front();
  ASSERT_EQ(coins->Uid(), "coin");
  const int before = Count("coin");
  Await(AddBattlePassRewardCommand(coins, {}, BattlePassUtility::GetExpirationInterval(*season)).Execute());
  EXPECT_EQ(Count("coin"), before + 150);
  EXPECT_TRUE(BattlePassUtility::IsRewardClaimed(coins, *season));
  EXPECT_EQ(StoredSeason()["rewards"].Size(), 1u) << "the premium one still waits";
  EXPECT_FALSE(BattlePassUtility::IsRewardClaimed(season->Rewards().front(), *season)) << "premium is not bought";

  Restart();
  EXPECT_EQ(AwaitStartedSeason()->Rewards().size(), 1u);
  EXPECT_EQ(Count("coin"), before + 150);
}

}  // namespace
}  // namespace Tidewell
