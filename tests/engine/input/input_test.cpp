#include "engine/input/input.h"

#include "tests/support/engine_test.h"

namespace Tidewell {

using InputTest = EngineTest;

// Whatever waits for the player's hands to be off the screen asks about both fingers, not only the first.
TEST_F(InputTest, AnyPressedCountsTheSecondFingerToo) {
  EXPECT_FALSE(Input::IsAnyPressed());
  Input::FeedPointerButton(1, true);
  Step();
  EXPECT_FALSE(Input::IsPressed());
  EXPECT_TRUE(Input::IsAnyPressed());
  Input::FeedPointerButton(1, false);
  Input::FeedPointerButton(0, true);
  Step();
  EXPECT_TRUE(Input::IsAnyPressed());
  Input::FeedPointerButton(0, false);
  Step();
  EXPECT_FALSE(Input::IsAnyPressed());
}

}  // namespace Tidewell
