/*
 * Plays through items that pay out or take payment when tapped: a fruit tree, a parcel and a
 * turtle. Taps come in pairs with no frame between them, and the counts afterwards show that only
 * one took effect. The tree's progress must also survive restarts, after which its state is looked
 * up anew.
 */
#include "game/economy/drops/feed_animal_state.h"
#include "game/economy/drops/spend_consumable_item_state.h"
#include "game/economy/fruit_trees/fruit_tree_state.h"
#include "game/location_items/commands/item_commands.h"
#include "tests/game/economy/livestock/livestock_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

using TreesAndDropsTest = LivestockTest;

TEST_F(TreesAndDropsTest, ATreeCountsItsHarvestsOverRestartsGrowsOldAndIsFelledOnce) {
  CreateItem("apple_tree", Here);
  for (int harvest = 1; harvest <= 3; ++harvest) {
    StateOf<FruitTreeState>("apple_tree")->TryCollectFruit();
    SaveAndRestart(10min);
    const auto tree = StateOf<FruitTreeState>("apple_tree");
    // Three taps fall in each round, one before the wait and two after, yet apples grow by 3 a
    // round: 3, 6, 9.
    for (int tap = 0; tap < 2; ++tap) tree->TryCollectFruit();
    RunFor(1s);
    EXPECT_EQ(Count("apple"), 3 * harvest);
  }
  SaveAndRestart();

  const int coins = Count("coin");
  const auto old = StateOf<SpendConsumableItemState>("apple_tree");
  for (int tap = 0; tap < 2; ++tap) old->TrySpendConsumables().Forget();
  RunFor(1s);
  EXPECT_EQ(Count("coin"), coins - 5);
  SaveAndRestart();
  EXPECT_TRUE(Items()->TryGetLocationItems("apple_tree").empty());
}

TEST_F(TreesAndDropsTest, RepeatedTapsPayAndDropOnce) {
  const auto parcel = CreateItem("seed_parcel", Here)->ActiveState()->View();
  const auto turtle = Cast<FeedAnimalState>(CreateItem("turtle", Beside)->RawState());
  for (int tap = 0; tap < 2; ++tap) {
    parcel->ClickEvent().Invoke();
    turtle->TryFeed().Forget();
  }
  RunFor(1s);
  EXPECT_EQ(Count("wheat"), 3);
  // From 9 carrots one meal of 4 leaves 5; a second would leave 1.
  EXPECT_EQ(Count("carrot"), 5);
  EXPECT_EQ(Count("diamond"), 51);
}

TEST_F(TreesAndDropsTest, AnAnimalStoredWhileItsFoodIsBeingPaidForEatsNothing) {
  SetCount("carrot", 0);
  const Task<> feeding = Cast<FeedAnimalState>(CreateItem("turtle", Beside)->RawState())->TryFeed();
  Player::Expect("Confirm");
  // The turtle goes while the confirmation is still open, so the purchase completes but the
  // feeding is cancelled, and the 4 carrots bought stay with the player.
  Await(RemoveLocationItemCommand{Town(), {Item("turtle")}}.Execute());
  Player::Tap("Confirm");

  EXPECT_THROW(Await(feeding), CancelledError);
  EXPECT_EQ(Count("carrot"), 4);
}

}  // namespace
}  // namespace Tidewell
