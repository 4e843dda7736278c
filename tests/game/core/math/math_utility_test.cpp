#include "game/core/math/math_utility.h"

#include "tests/support/engine_test.h"

namespace Tidewell {

using MathUtilityTest = EngineTest;

TEST_F(MathUtilityTest, RoundingAndCells) {
  EXPECT_EQ(Round(-2.5f), -3);
  EXPECT_EQ(PingPong(4, 3), 2);
  EXPECT_EQ(RotateCellPos({1, 2}, -1), (Vector2Int{-2, 1}));
}

}  // namespace Tidewell
