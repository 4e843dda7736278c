/*
 * Converts signed 64-bit integers to text in a chosen radix and back. Both directions check the
 * radix first and share one upper-case digit table; the Try variant turns the parser's FormatError
 * into an empty result.
 */
#include "game/core/text/convert_utility.h"

#include <charconv>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

constexpr std::string_view DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

void CheckRadix(int radix) {
  if (radix < 2 || radix > std::ssize(DIGITS))
    throw FormatError(Format("The radix must be >= 2 and <= {0}", DIGITS.size()));
}

}  // namespace

std::string ConvertUtility::DecimalToStringWithCustomRadix(int64_t decimalNumber, int radix) {
  CheckRadix(radix);
  // Room for 64 binary digits and a minus sign, the longest result. to_chars adds no terminator
  // and writes lower-case letters.
  char text[65];
  return ToUpper({text, std::to_chars(text, std::end(text), decimalNumber, radix).ptr});
}

int64_t ConvertUtility::ParseStringCustomRadixToDecimal(std::string_view number, int radix) {
  CheckRadix(radix);
  const bool isNegative = number.starts_with('-');
  // Unsigned, so that overflow wraps instead of being undefined. "-FF" in radix 16 sums 15 * 16 +
  // 15 = 255 and gives -255; a lone minus gives 0.
  uint64_t sum = 0;
  for (const char character : ToUpper(number.substr(isNegative ? 1 : 0))) {
    const size_t digit = DIGITS.find(character);
    if (digit == std::string_view::npos) throw FormatError("Invalid character in the arbitrary numeral system number");
    sum = sum * radix + digit;
  }
  return static_cast<int64_t>(isNegative ? -sum : sum);
}

std::optional<int64_t> ConvertUtility::TryParseStringCustomRadixToDecimal(std::string_view number, int radix) {
  try {
    return ParseStringCustomRadixToDecimal(number, radix);
  } catch (const FormatError&) {
    return std::nullopt;
  }
}

}  // namespace Tidewell
