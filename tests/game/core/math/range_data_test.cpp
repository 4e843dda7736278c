/*
 * Checks the ends, intersection and centre of an integer range.
 */
#include "game/core/math/range_data.h"

#include <gtest/gtest.h>

namespace Tidewell {

TEST(RangeDataTest, HoldsItsEndsButDoesNotIntersectWhatItOnlyTouches) {
  const RangeData range(5, 10);
  EXPECT_TRUE(range.IsInRange(5) && range.IsInRange(10) && !range.IsInRange(11));
  EXPECT_FALSE(range.GetIntersectionWithRange({0, 5}));
  EXPECT_EQ(range.GetIntersectionWithRange({0, 6}), RangeData(5, 6));
  // The middle, -1.5, is cut toward zero.
  EXPECT_EQ(RangeData(-3, 0).GetCenter(), -1);
  // Single precision cannot hold 16777217, so the centre comes out one lower.
  EXPECT_EQ(RangeData((1 << 24) + 1, (1 << 24) + 1).GetCenter(), 1 << 24);
}

}  // namespace Tidewell
