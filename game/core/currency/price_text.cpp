/*
 * Turns a store's price text into a float by stages whose order matters. Parse strips the text
 * down to digits and dividers, gives Arabic-Indic digits their ASCII form, settles which divider
 * is the decimal point, and leaves the number itself to ParseDouble.
 */
#include "game/core/currency/price_text.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/log/log.h"

namespace Tidewell {
namespace {

constexpr char32_t ArabicDecimalSeparator = 0x066B;

bool IsDivider(char32_t character) {
  return character == '.' || character == ',' || character == ArabicDecimalSeparator;
}

void WesterniseDigits(std::u32string& text) {
  for (char32_t& character : text) {
    if (character == ArabicDecimalSeparator) character = '.';
    if (character >= 0x0660 && character <= 0x0669) character = '0' + (character - 0x0660);
  }
}

// Only the last divider can be the point, and not even that one when three digits follow it.
void DropGroupDividers(std::u32string& text) {
  while (std::ranges::count_if(text, IsDivider) > 1) text.erase(std::ranges::find_if(text, IsDivider));
  std::ranges::replace(text, U',', U'.');
  const size_t point = text.find('.');
  // The difference counts the point itself, so up to two decimals survive. "1,234.50" is "1234.50"
  // by now and 7 - 4 = 3 keeps the point, while "1.234" gives 5 - 1 = 4 and becomes "1234".
  if (point != std::u32string::npos && text.size() - point > 3) text.erase(point, 1);
}

}  // namespace

float Global::Currency::Parse(std::string_view source) {
  std::u32string text = DecodeUtf8(source);
  // Currency signs, letters and spaces go here. "12,50 kr." still ends in a divider after that,
  // which is cut next so that it is not taken for the last, decimal one.
  std::erase_if(text, [](char32_t character) { return !IsDigit(character) && !IsDivider(character); });
  while (!text.empty() && IsDivider(text.back())) text.pop_back();
  if (!text.empty() && text.front() >= 0x0600 && text.front() <= 0x067F) WesterniseDigits(text);
  DropGroupDividers(text);

  const std::string number = EncodeUtf8(text);
  if (const auto amount = ParseDouble(number)) return static_cast<float>(*amount);
  Log::Error(
      Format("Couldn't parse currency format '{}' from string '{}'. \nMessage: It is not a number.", number, source));
  return 0;
}

}  // namespace Tidewell
