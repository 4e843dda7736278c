#include "game/ui/counters/held_back_count.h"

#include <gtest/gtest.h>

namespace Tidewell {
namespace {

TEST(HeldBackCountTest, HoldsEachPieceFromTakeOffUntilItLands) {
  HeldBackCount held;
  EXPECT_EQ(held.Shown(40), 40);

  // A reward of 10 in two pieces: the state holds all of it at once, the counter shows it as the pieces land.
  held.TakeOff(6);
  held.TakeOff(4);
  EXPECT_EQ(held.Shown(50), 40);
  held.Land(6);
  EXPECT_EQ(held.Shown(50), 46);
  held.Land(4);
  EXPECT_EQ(held.Shown(50), 50);
  EXPECT_EQ(held.Held(), 0);
}

TEST(HeldBackCountTest, ALandingThatWasNeverHeldBackAddsNothing) {
  HeldBackCount held;
  // Took off before this counter was made: the state already holds it.
  held.Land(25);
  EXPECT_EQ(held.Shown(70), 70);

  // One piece seen taking off, and a larger one from before: only what was held back is released.
  held.TakeOff(5);
  held.Land(30);
  EXPECT_EQ(held.Held(), 0);
  EXPECT_EQ(held.Shown(70), 70);
  held.TakeOff(5);
  EXPECT_EQ(held.Shown(70), 65);
}

TEST(HeldBackCountTest, TheStoredCountMayChangeUnderAFlight) {
  HeldBackCount held;
  held.TakeOff(20);
  // The reward is written while it flies, and the player spends meanwhile: the counter follows the state, still
  // holding the flight back, and never shows less than nothing.
  struct Case {
    int stored;
    int shown;
  };
  for (const auto& [stored, shown] : {Case{20, 0}, Case{35, 15}, Case{12, 0}, Case{0, 0}})
    EXPECT_EQ(held.Shown(stored), shown) << stored;
  held.Land(20);
  EXPECT_EQ(held.Shown(12), 12);
}

}  // namespace
}  // namespace Tidewell
