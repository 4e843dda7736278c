/*
 * Checks the season pass's plain rules on values built in place or read from inline JSON, without
 * starting a game or stepping frames. The tests share no fixture, so each one makes what it needs.
 * They cover the rounding of goals, the identity, validation and record form of rewards, the
 * ranking of task states, and the loading of season content. Lists and record text are compared
 * whole, so a change of order fails them as much as a change of value.
 */
#include <gtest/gtest.h>

#include "base/json/json.h"
#include "base/stored/stored_reader.h"
#include "game/battle_pass/commands/battle_pass_score_commands.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/tasks/battle_pass_task_kinds.h"

namespace Tidewell {
namespace {

TEST(BattlePassRulesTest, GoalsRoundUpToWholesFivesAndTens) {
  // Pairs sit on both sides of each change of step: 40 stays 40 but 40.01 goes to 45, not 41; 100
  // stays 100 but 100.5 goes to 110, not 105. A count already on a step is left alone.
  const std::vector<std::pair<double, int>> cases{{0.3, 1}, {12.1, 13},   {39.2, 40}, {40, 40},     {40.01, 45},
                                                  {63, 65}, {99.99, 100}, {100, 100}, {100.5, 110}, {236, 240}};
  for (const auto& [count, rounded] : cases) EXPECT_EQ(BattlePassUtility::RoundCount(count), rounded) << count;
}

// The count plays no part in whether two rewards are one; a final reward is premium too.
TEST(BattlePassRulesTest, RewardsAreOneByUidScoreAndType) {
  const auto coins = New<BattlePassReward>("coin", 10, 150, BattlePassReward::Default);
  EXPECT_TRUE(SameReward(coins, New<BattlePassReward>("coin", 10, 5, BattlePassReward::Default)));
  EXPECT_FALSE(SameReward(coins, New<BattlePassReward>("coin", 10, 150, BattlePassReward::Premium)));
  // A null second reward must compare as different, not be dereferenced.
  EXPECT_FALSE(SameReward(coins, nullptr));
  const auto final = New<BattlePassReward>("diamond", 850, 25, BattlePassReward::Final);
  EXPECT_TRUE(final->IsPremium());
  EXPECT_TRUE(final->IsFinal());
  EXPECT_FALSE(New<BattlePassReward>("x", 1, 1, BattlePassReward::Premium)->IsFinal());
  // Type 0 is a valid type, so only the other three fields are reported.
  EXPECT_EQ(New<BattlePassReward>("", 0, 0, 0)->Validate(), (std::vector<std::string>{"_uid", "_score", "_count"}));
  const Json record = final->ToRecord();
  EXPECT_EQ(record.ToText(), R"({"i":"diamond","s":850,"c":25,"t":2})");
  // SameReward ignores the count, so only the text comparison above covers the 25.
  EXPECT_TRUE(SameReward(BattlePassReward::FromRecord(record), final));
}

TEST(BattlePassRulesTest, StaticTasksListWaitingFirstAndNeverBegunLast) {
  // A failed task ranks even before a waiting one.
  const std::vector<std::pair<const char*, int>> priorities{{"failed", 0}, {"waiting", 1},   {"active", 2},
                                                            {"idle", 3},   {"completed", 4}, {"none", 5}};
  for (const auto& [state, priority] : priorities) EXPECT_EQ(BattlePassTasksComparer::Priority(state), priority);
}

// Content may hold a list of seasons and the tier draws; no flow reads the list, and the unlock does nothing.
TEST(BattlePassRulesTest, TheSeasonListAndTheUnlockAreReadAndChangeNothing) {
  // The list names its seasons and the premium purchase's sound; one without the sound is refused as it loads.
  EXPECT_THROW(LoadStored(Json::Parse(R"({"$type": "BattlePassesConfig", "_seasonInfos": [{"_uid": "bp_harbour"}]})")),
               ContentError);
  const auto seasons = Cast<BattlePassesConfig>(LoadStored(Json::Parse(R"({"$type": "BattlePassesConfig",
    "_seasonInfos": [{"_uid": "bp_harbour"}], "_premiumBuyClipReference": "Kit/Popup"})")));
  ASSERT_EQ(seasons->SeasonsConfigs().size(), 1u);
  EXPECT_EQ(seasons->SeasonsConfigs()[0]->Uid(), "bp_harbour");
  EXPECT_TRUE(seasons->Validate().empty());
  // An object made directly bypasses the loader's refusal, so Validate itself has to name both
  // empty fields.
  EXPECT_EQ(New<BattlePassesConfig>()->Validate(),
            (std::vector<std::string>{"_premiumBuyClipReference", "_seasonInfos"}));

  const auto generator = Cast<BattlePassRewardsGeneratorConfig>(LoadStored(Json::Parse(R"({
    "$type": "BattlePassRewardsGeneratorConfig", "_tierRewards": [{"_uid": "t", "_rewards": ["a", "b"],
    "_defaultConsumable": "coin", "_defaultCount": 3}]})")));
  auto first = generator->TierRewards();
  // Emptying the first result must not reach the config, or the second call would return no
  // candidates.
  first[0].Rewards.clear();
  const auto second = generator->TierRewards();
  EXPECT_EQ(second[0].Rewards, (std::vector<std::string>{"a", "b"})) << "each pass copies the candidates";
  EXPECT_EQ(second[0].DefaultCount, 3);

  // Nothing is awaited here: the command has to finish within Execute, and the result is read only
  // once IsDone holds.
  const Task<bool> unlock = UnlockBattlePassCommand{}.Execute();
  EXPECT_TRUE(unlock.IsDone() && unlock.Result());
}

}  // namespace
}  // namespace Tidewell
