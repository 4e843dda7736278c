/*
 * Splits, strips, capitalizes, encodes and parses text, keeping no state between calls. The
 * removers that work by pattern go through RemoveSpecialCharacters, which compiles its RE2
 * expression at every call. The Parse functions answer bad input with an empty optional, and
 * ToBool and ToUInt32 turn that into a FormatError.
 */
#include "game/core/text/strings.h"

#include <openssl/evp.h>
#include <re2/re2.h>

#include <algorithm>
#include <utility>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

// One negated character class across both literals, opened in the first and closed in the second.
// It matches a single character that is not listed.
constexpr char NotAllowedInNames[] =
    R"([^ 0-9a-zA-Zа-яА-ЯёЁ._,!?:;<>+*%()#$=\[\]\\|•^~àèìòùÀÈÌÒÙáéíóúýÁÉÍÓÚÝðÐâêîôûÂÊÎÔÛãñõÃÑÕäëïöüÿÄËÏÖÜŸåÅæÆœŒßçÇøØ¢)"
    R"(ぁ-ゔァ-ヴーａ-ｚＡ-Ｚ０-９々〆〤。，、！？\x{4E00}-\x{9FA5}\x{AC00}-\x{D7A3}\x{0370}-\x{03FF}\x{1F00}-\x{1FFE}])";

template <class Integer>
std::optional<Integer> ParseWithin(std::string_view text) {
  const auto number = ParseInteger(text);
  // in_range compares by value whatever the signs, so -1 is refused as a uint32_t instead of
  // becoming 4294967295.
  return number && std::in_range<Integer>(*number) ? std::optional(static_cast<Integer>(*number)) : std::nullopt;
}

}  // namespace

std::vector<std::string> SplitCompact(std::string_view text, std::string_view separator) {
  // Blanks go before the split, so a separator that holds one finds nothing: "a, b" split at ", "
  // stays one piece, "a,b".
  std::vector<std::string> pieces = Split(ReplaceAll(text, " ", ""), separator);
  std::erase(pieces, "");
  return pieces;
}

bool ContainsAnyText(std::string_view text, const std::vector<std::string>& pieces) {
  return std::ranges::any_of(pieces, [&](const std::string& piece) { return text.contains(piece); });
}

std::string ReplaceMany(std::string text, const std::vector<std::string>& pieces) {
  // The order counts, as one removal can join up a later piece: "acb" without "c" and then "ab"
  // ends empty.
  for (const std::string& piece : pieces) text = ReplaceAll(text, piece, "");
  return text;
}

std::string RemoveSpecialCharacters(std::string text, const std::string& pattern) {
  // Quiet keeps RE2 from logging a broken pattern, which the exception below reports.
  const RE2 expression("(?i)" + pattern, RE2::Quiet);
  if (!expression.ok()) throw FormatError(Format("The pattern {} is broken: {}", pattern, expression.error()));
  RE2::GlobalReplace(&text, expression, "");
  return text;
}

std::string RemoveEmoji(std::string text) {
  return RemoveSpecialCharacters(EncodeUtf8(DecodeUtf8(text)), NotAllowedInNames);
}

std::string RemoveExtraSpaces(std::string text) {
  // The pattern needs two blanks in a row, so a text of just one is handled apart.
  return text == " " ? "" : RemoveSpecialCharacters(std::move(text), "[ ]{2,}");
}

std::string CapitalizeWords(std::string_view text) {
  std::string result;
  bool isInWord = false;
  for (const char32_t character : DecodeUtf8(text)) {
    const std::string encoded = EncodeUtf8({&character, 1});
    result += isInWord ? encoded : ToUpper(encoded);
    // A combining accent stays inside the word, or the letter after it would be capitalized.
    const bool isAccent = character >= 0x0300 && character <= 0x036F;
    isInWord = IsLetter(character) || IsDigit(character) || character == '_' || isAccent;
  }
  return result;
}

std::string ToBase64(std::string_view bytes) {
  // Four characters for every three bytes begun, and one for the terminator EVP_EncodeBlock
  // writes: 5 bytes need 2 * 4 + 1 = 9. The resize to the returned length, 8, cuts the terminator
  // off.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  text.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                              reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size())));
  return text;
}

std::optional<bool> ParseBool(std::string_view text) {
  const std::string word = ToLower(Trim(text));
  return word == "true" || word == "false" ? std::optional(word == "true") : std::nullopt;
}

std::optional<int> ParseInt32(std::string_view text) { return ParseWithin<int>(text); }

std::optional<uint32_t> ParseUInt32(std::string_view text) { return ParseWithin<uint32_t>(text); }

std::optional<float> ParseAnyFloat(std::string_view text) {
  std::string number = Trim(ReplaceMany(std::string(text), {",", "¤"}));
  // Either notation becomes a leading sign: "(1,234.5)" is read as "-1234.5" and "5-" as "-5".
  if (number.starts_with('(') && number.ends_with(')'))
    number = "-" + Trim(number.substr(1, number.size() - 2));
  else if (number.ends_with('-') || number.ends_with('+'))
    std::ranges::rotate(number, number.end() - 1);
  const auto value = ParseDouble(number);
  // The range is checked before the cast. Infinity and NaN fail the comparison too and give an
  // empty result.
  return value && std::abs(*value) <= std::numeric_limits<float>::max() ? std::optional(static_cast<float>(*value))
                                                                        : std::nullopt;
}

bool ToBool(std::string_view text) {
  if (const auto value = ParseBool(text)) return *value;
  throw FormatError(Format("'{}' is neither true nor false.", text));
}

uint32_t ToUInt32(std::string_view text) {
  if (const auto value = ParseUInt32(text)) return *value;
  throw FormatError(Format("'{}' is no unsigned 32-bit number.", text));
}

}  // namespace Tidewell
