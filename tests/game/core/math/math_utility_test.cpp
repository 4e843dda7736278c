/*
 * Pins the edge cases of the integer and float math helpers, of the vector conversions and of the
 * decimal size type.
 */
#include "game/core/math/math_utility.h"

#include "game/core/math/size_span_si.h"
#include "game/core/math/vector_utility.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using MathUtilityTest = EngineTest;

TEST_F(MathUtilityTest, RoundingAndCells) {
  // Halves round away from zero, so -2.5 gives -3 and 2.5 gives 3.
  EXPECT_EQ(Round(-2.5f), -3);
  EXPECT_EQ(PingPong(4, 3), 2);
  EXPECT_EQ(RotateCellPos({1, 2}, -1), (Vector2Int{-2, 1}));
}

TEST_F(MathUtilityTest, WrapsBoundsDigitsAndSizes) {
  // With a limit of 3 the value climbs to 3 and returns, repeating after 6 steps: 7 gives 1.
  const std::array path{0, 1, 2, 3, 2, 1, 0, 1};
  for (int value = 0; value < std::ssize(path); ++value) EXPECT_EQ(PingPong(value, 3), path[value]) << value;
  EXPECT_EQ(PingPong(-1, 3), 1);
  EXPECT_EQ(Repeat(-1, 4), 3);
  EXPECT_EQ(Repeat(7, 0), 7);
  EXPECT_FLOAT_EQ(Repeat(-0.5f, 2.0f), 1.5f);
  // The float range includes its upper end, the integer range does not.
  EXPECT_TRUE(IsInBounds(5.0f, 0.0f, 5.0f));
  EXPECT_FALSE(IsInBounds(5, 0, 5));
  EXPECT_EQ(Round(2.5f), 3);
  EXPECT_FLOAT_EQ(Round(7.5f, 5.0f), 10.0f);
  for (const auto& [number, digits] : {std::pair<int64_t, int>{0, 1}, {9, 1}, {-100, 3}, {INT64_MAX, 19}})
    EXPECT_EQ(Digits(number), digits) << number;
  EXPECT_EQ(RotateCellPos({1, 2}, 1), (Vector2Int{2, -1}));
  // X is taken from z and Y from y.
  EXPECT_EQ(ToVector2yz({1, 2, 3}), (Vector2{3, 2}));
  const auto size = SizeSpanSi::FromGigabytes(1234);
  // 1234 gigabytes are 1 terabyte and 234 gigabytes; only the remainder is returned. Totals are
  // cut toward zero.
  EXPECT_EQ(size.Gigabytes(), 234);
  EXPECT_EQ(SizeSpanSi::FromBytes(-1500).Bytes(), -500);
  EXPECT_EQ(SizeSpanSi::FromBytes(-1500).TotalKilobytes(), -1);
}

}  // namespace Tidewell
