/*
 * Checks how a location's finish rewards are worked out: first the rounding of coin counts alone,
 * then the choice of a row by level in a config loaded through the game's own command.
 */
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_finish_rewards.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

TEST(LocationRewardsTest, CoinsFollowTheInflationInWholeHundredsAndFromTwentyThousandInThousands) {
  struct Case {
    int Count;
    float Coefficient;
    int Expected;
  };
  // Rounding goes up, and its step is chosen from the product, not from the count: 17000 x 1.25 =
  // 21250 has passed 20000, so it becomes 22000, though 17000 itself is below the limit. 1000 x
  // 1.25 = 1250 goes to 1300, and even a single coin pays 100.
  for (const Case& c :
       {Case{1000, 1.25f, 1300}, Case{800, 1.25f, 1000}, Case{16000, 1.25f, 20000}, Case{17000, 1.25f, 22000},
        Case{150, 1.0f, 200}, Case{20500, 1.0f, 21000}, Case{1, 1.0f, 100}, Case{19900, 1.0f, 19900}})
    EXPECT_EQ(LocationFinishRewards::GetValueWithInflation(c.Count, c.Coefficient), c.Expected)
        << c.Count << " x " << c.Coefficient;
}

class LocationFinishRewardsTest : public ProfileTest {};

TEST_F(LocationFinishRewardsTest, TheFirstRowThatHoldsTheLevelPaysAndOnlyItsCoinsAreRaised) {
  // Levels 5 to 9 fall in both rows, an overlap that Validate accepts.
  SetContent("events/test/Rewards/cove.json", R"({ "$type": "LocationConfig", "_locationRewards": {
    "$type": "LocationFinishRewards", "_headerTextKey": "h", "_descriptionTextKey": "d", "_locationFinishRewards": [
      { "_minimumLevel": 1, "_maximumLevel": 9, "_consumableInfos": [
        { "ItemConsumableConfig": "Consumables/coin", "Count": 150 }, { "ItemConsumableConfig": "Consumables/plank", "Count": 3 },
        { "ItemConsumableConfig": "Consumables/coin", "Count": 20500 } ] },
      { "_minimumLevel": 5, "_maximumLevel": 20, "_consumableInfos": [{ "ItemConsumableConfig": "Consumables/diamond", "Count": 9 }] } ] } })");
  StartGame();
  const auto config = Await(LoadConfigCommand<ILocationConfig>("Rewards/cove").Execute());
  const auto rewards = As<LocationFinishRewards>(config->LocationRewards());
  ASSERT_TRUE(rewards);
  std::vector<std::string> errors;
  EXPECT_TRUE(rewards->Validate(errors));

  const auto atFive = rewards->GetFinishRewardsByLevel(5);
  ASSERT_EQ(atFive.size(), 3u) << "overlapping rows: the first one wins";
  EXPECT_EQ(atFive[0].Count, 200);
  // Planks keep their count; rounded as coins are, 3 would become 100.
  EXPECT_EQ(atFive[1].Count, 3);
  EXPECT_EQ(atFive[2].Count, 21000);
  EXPECT_EQ(rewards->GetFinishRewardsByLevel(12).at(0).ItemConsumableConfig->Uid(), "diamond");
  // One below the lowest row and one above the highest give an empty list, not the nearest row.
  EXPECT_TRUE(rewards->GetFinishRewardsByLevel(0).empty());
  EXPECT_TRUE(rewards->GetFinishRewardsByLevel(21).empty());
}

}  // namespace
}  // namespace Tidewell
