#include "game/core/global/localization_constants.h"
#include "game/core/text/convert_utility.h"
#include "game/core/text/strings.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using TextsTest = EngineTest;

TEST_F(TextsTest, Texts) {
  EXPECT_EQ(RemoveEmoji("Привет,😀 [world]!\n"), "Привет, [world]!");
  EXPECT_EQ(RemoveExtraSpaces("a   b c"), "ab c");
  EXPECT_EQ(CapitalizeWords("o'neil école"), "O'Neil École");
  EXPECT_EQ(Global::Localization::Masks::GetSkinKey("mill"), "town_item.mill.name");
  EXPECT_EQ(ConvertUtility::DecimalToStringWithCustomRadix(-35, 36), "-Z");
  EXPECT_EQ(ConvertUtility::ParseStringCustomRadixToDecimal("-ff", 16), -255);
  EXPECT_FALSE(ConvertUtility::TryParseStringCustomRadixToDecimal("1-0", 2));
}

}  // namespace Tidewell
