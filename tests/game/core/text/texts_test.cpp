/*
 * Runs the text helpers and the custom radix conversion on fixed inputs and compares their exact
 * output. No case leaves anything behind for another, so a line can be changed or moved alone.
 */
#include "game/core/global/localization_constants.h"
#include "game/core/text/convert_utility.h"
#include "game/core/text/strings.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using TextsTest = EngineTest;

TEST_F(TextsTest, Texts) {
  EXPECT_EQ(RemoveEmoji("Привет,😀 [world]!\n"), "Привет, [world]!");
  // A run of spaces vanishes altogether instead of shrinking to one, while a single space stays:
  // "a   b c" gives "ab c".
  EXPECT_EQ(RemoveExtraSpaces("a   b c"), "ab c");
  EXPECT_EQ(CapitalizeWords("o'neil école"), "O'Neil École");
  EXPECT_EQ(Global::Localization::Masks::GetSkinKey("mill"), "town_item.mill.name");
  EXPECT_EQ(ConvertUtility::DecimalToStringWithCustomRadix(-35, 36), "-Z");
  EXPECT_EQ(ConvertUtility::ParseStringCustomRadixToDecimal("-ff", 16), -255);
  EXPECT_FALSE(ConvertUtility::TryParseStringCustomRadixToDecimal("1-0", 2));
}

TEST_F(TextsTest, CustomRadixReadsDigitsByTheirPlaceWhateverTheRadix) {
  EXPECT_EQ(ConvertUtility::DecimalToStringWithCustomRadix(255, 16), "FF");
  EXPECT_EQ(ConvertUtility::DecimalToStringWithCustomRadix(0, 2), "0");
  // A digit's worth is not checked against the radix, so "z" counts 35 even in radix 2, and an
  // empty text reads as 0.
  for (const auto& [text, radix, number] : {std::tuple{"-10", 2, -2}, {"2", 2, 2}, {"z", 2, 35}, {"", 10, 0}})
    EXPECT_EQ(ConvertUtility::ParseStringCustomRadixToDecimal(text, radix), number) << text;
  EXPECT_FALSE(ConvertUtility::TryParseStringCustomRadixToDecimal("10", 1));
  EXPECT_FALSE(ConvertUtility::TryParseStringCustomRadixToDecimal("+1", 10));
  try {
    ConvertUtility::DecimalToStringWithCustomRadix(1, 37);
    // Reached only if nothing was thrown, which must fail the test too.
    ADD_FAILURE();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "The radix must be >= 2 and <= 36");
  }
  EXPECT_EQ(RemoveExtraSpaces(" "), "");
  EXPECT_EQ(SplitCompact("a, b,,c", ","), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace Tidewell
