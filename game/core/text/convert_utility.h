#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tidewell {

// Integers as text in a radix from 2 to 36. Another radix, or a character that is no digit, is a FormatError.
namespace ConvertUtility {

std::string DecimalToStringWithCustomRadix(int64_t decimalNumber, int radix);

// Takes any of the 36 digits whatever the radix, and wraps around.
int64_t ParseStringCustomRadixToDecimal(std::string_view number, int radix);
std::optional<int64_t> TryParseStringCustomRadixToDecimal(std::string_view number, int radix);

}  // namespace ConvertUtility

}  // namespace Tidewell
