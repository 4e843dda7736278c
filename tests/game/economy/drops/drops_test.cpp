/*
 * Checks that a parcel and a hungry animal pay once however often they are tapped, and that an
 * unfinished feeding takes nothing.
 */
#include "game/economy/drops/feed_animal_state.h"
#include "game/location_items/commands/item_commands.h"
#include "tests/game/economy/livestock_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

using DropsTest = LivestockTest;

TEST_F(DropsTest, RepeatedTapsPayAndDropOnce) {
  const auto parcel = CreateItem("seed_parcel", Here)->ActiveState()->View();
  const auto turtle = Cast<FeedAnimalState>(CreateItem("turtle", Beside)->RawState());
  // No frame runs between the two rounds, so the second meets both items still busy with the
  // first.
  for (int tap = 0; tap < 2; ++tap) {
    parcel->ClickEvent().Invoke();
    turtle->TryFeed().Forget();
  }
  RunFor(1s);
  EXPECT_EQ(Count("wheat"), 3);
  EXPECT_EQ(Count("carrot"), 5);
  EXPECT_EQ(Count("diamond"), 51);
}

TEST_F(DropsTest, AnAnimalStoredWhileItsFoodIsBeingPaidForEatsNothing) {
  SetCount("carrot", 0);
  const Task<> feeding = Cast<FeedAnimalState>(CreateItem("turtle", Beside)->RawState())->TryFeed();
  Player::Expect("Confirm");
  Await(RemoveLocationItemCommand{Town(), {Item("turtle")}}.Execute());
  Player::Tap("Confirm");  // The first tap arms the diamond purchase.
  Player::Tap("Confirm");

  // The feeding ends as cancelled, while the four carrots bought for it stay with the player.
  EXPECT_THROW(Await(feeding), CancelledError);
  EXPECT_EQ(Count("carrot"), 4);
}

}  // namespace
}  // namespace Tidewell
