/*
 * Runs apple trees through their life in a started game: fruit is collected over restarts until
 * the tree is old and felled, and speed-ups are left waiting for the bank. Tests call the tree's
 * state object directly and then let game time pass before they read the player's counts. After a
 * restart the state is looked up anew, since the old object belongs to the game that ended. One
 * test stands apart and only loads a migration table from JSON.
 */
#include "base/stored/stored_reader.h"
#include "game/economy/drops/spend_consumable_item_state.h"
#include "game/economy/fruit_trees/fruit_tree_migration.h"
#include "game/economy/fruit_trees/fruit_tree_state.h"
#include "game/location_items/commands/item_commands.h"
#include "tests/game/economy/livestock_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

using FruitTreeTest = LivestockTest;

// The table of an older tree's stored states is content of its own, which no tree's config holds.
TEST(FruitTreeMigrationTest, ATableOfAnOlderTreesStatesLoadsWithItsStages) {
  const auto table = Cast<FruitTreeMigration>(LoadStored(Json::Parse(R"({"$type": "FruitTreeMigration",
    "From": "apple_tree", "StateMigrations": [{"From": "producing3", "To": "idle", "Stage": 2}, {"From": "idle1"}]})")));
  EXPECT_EQ(table->From, "apple_tree");
  ASSERT_EQ(table->StateMigrations.size(), 2u);
  EXPECT_EQ(table->StateMigrations[0].To, "idle");
  EXPECT_EQ(table->StateMigrations[0].Stage, 2u);
  EXPECT_EQ(table->StateMigrations[1].From, "idle1");
  // The second entry names no stage, so it loads as 0 and not as an error.
  EXPECT_EQ(table->StateMigrations[1].Stage, 0u);
}

TEST_F(FruitTreeTest, ATreeCountsItsHarvestsOverRestartsGrowsOldAndIsFelledOnce) {
  CreateItem("apple_tree", Here);
  // The call before the restart sets the fruit growing, and the ten minutes ripen it. Two taps
  // then still make one harvest of 3 apples, so the totals run 3, 6, 9.
  for (int harvest = 1; harvest <= 3; ++harvest) {
    StateOf<FruitTreeState>("apple_tree")->TryCollectFruit();
    SaveAndRestart(10min);
    const auto tree = StateOf<FruitTreeState>("apple_tree");
    for (int tap = 0; tap < 2; ++tap) tree->TryCollectFruit();
    RunFor(1s);
    EXPECT_EQ(Count("apple"), 3 * harvest);
  }
  SaveAndRestart();

  const int coins = Count("coin");
  const auto old = StateOf<SpendConsumableItemState>("apple_tree");
  // Felling costs 5 coins, and a second tap before the first has finished must not make that 10.
  for (int tap = 0; tap < 2; ++tap) old->TrySpendConsumables().Forget();
  RunFor(1s);
  EXPECT_EQ(Count("coin"), coins - 5);
  SaveAndRestart();
  EXPECT_TRUE(Items()->TryGetLocationItems("apple_tree").empty());
}

// The apples may ripen while the player is in the bank for the speed-up's diamonds: then nothing is charged.
TEST_F(FruitTreeTest, FruitThatRipensWhileItsSpeedUpWaitsForTheBankIsNotCharged) {
  CreateItem("apple_tree", Here);
  StateOf<FruitTreeState>("apple_tree")->TryCollectFruit();
  RunFor(1s);
  // With neither diamonds nor boosters, the speed-up has no way to pay except through the bank.
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  const Task<> speedUp = StateOf<FruitTreeState>("apple_tree")->SpeedUpContract();
  Player::Reach("OfferBankPopupModel");
  RunFor(10min);
  // The same helper returns more than 0 in the next test, where the speed-up does charge.
  EXPECT_EQ(BuyFirstDiamondPack(), 0);
  EXPECT_GT(Count("diamond"), 0);
  EXPECT_TRUE(speedUp.IsDone());
}

TEST_F(FruitTreeTest, ASecondSpeedUpWhileTheFirstPaysIsIgnored) {
  CreateItem("apple_tree", Here);
  StateOf<FruitTreeState>("apple_tree")->TryCollectFruit();
  RunFor(1s);
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  const auto tree = StateOf<FruitTreeState>("apple_tree");
  const Task<> first = tree->SpeedUpContract();
  const Task<> second = tree->SpeedUpContract();
  Player::Reach("OfferBankPopupModel");
  EXPECT_GT(BuyFirstDiamondPack(), 0);
  EXPECT_TRUE(first.IsDone() && second.IsDone());
  // The second call must not have queued a payment of its own, which would open the bank again.
  Player::ExpectNo("OfferBankPopupModel");
}

}  // namespace
}  // namespace Tidewell
