/*
 * Decodes, cuts, compares and parses UTF-8 text. What walks by character leans on TakeCharacter,
 * which shortens the view it is given by at least one byte, so the loops end even on broken input.
 * Case mapping decodes to code points, maps each one and encodes again, while trimming and cutting
 * move views over the caller's text and copy only at the end. Splitting, joining and replacing
 * work on bytes, and ReplaceAll is a Split followed by a Join.
 */
#include "base/text/text.h"

#include <fmt/core.h>
#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Tidewell {
namespace {

// Takes the first character off a text that is not empty.
char32_t TakeCharacter(std::string_view& text) {
  utf8proc_int32_t character = 0;
  const auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                       static_cast<utf8proc_ssize_t>(text.size()), &character);
  // A broken sequence gives a negative length. Dropping one byte then keeps the loops moving, so
  // the byte 0xFF followed by "a" reads as U+FFFD and then "a".
  text.remove_prefix(length > 0 ? static_cast<size_t>(length) : 1);
  return length > 0 ? static_cast<char32_t>(character) : U'\uFFFD';
}

std::string_view SkipCharacters(std::string_view text, size_t count) {
  for (; count > 0 && !text.empty(); --count) TakeCharacter(text);
  return text;
}

utf8proc_category_t CategoryOf(char32_t character) {
  return utf8proc_category(static_cast<utf8proc_int32_t>(character));
}

std::string MapCharacters(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
  std::u32string characters = DecodeUtf8(text);
  for (char32_t& character : characters)
    character = static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(character)));
  return EncodeUtf8(characters);
}

// Goes through the text once from the front: `begin` stays at the first character that is not
// white space, and `end` moves past each later one. For " a b " the view runs from "a" to just
// after "b". Blank text leaves both null, which makes an empty view.
std::string_view Trimmed(std::string_view text) {
  const char* begin = nullptr;
  const char* end = nullptr;
  while (!text.empty()) {
    const char* const position = text.data();
    if (IsWhiteSpace(TakeCharacter(text))) continue;
    if (!begin) begin = position;
    end = text.data();
  }
  return {begin, end};
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
  text = Trimmed(text);
  // from_chars takes a minus but no plus, so one plus is dropped here. "+-5" keeps its plus and
  // fails, instead of being read as -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  Number number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number must use up the whole text, so "12x" gives nothing, and neither does a value too
  // large for the type.
  return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string characters;
  while (!text.empty()) characters += TakeCharacter(text);
  return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
  std::string text;
  for (const char32_t character : characters) {
    utf8proc_uint8_t bytes[4];
    // The encoder returns how many bytes it wrote, which is 0 for a value beyond U+10FFFF, so such
    // a character adds nothing.
    text.append(bytes, bytes + utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), bytes));
  }
  return text;
}

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (; !text.empty(); ++count) {
    // A byte below 0x80 is a character of its own, which needs no decoding.
    if (static_cast<unsigned char>(text.front()) < 0x80)
      text.remove_prefix(1);
    else
      TakeCharacter(text);
  }
  return count;
}

std::string Substring(std::string_view text, size_t first, size_t count) {
  text = SkipCharacters(text, first);
  // The second skip finds what lies behind the range, and its size is cut off the end. For "hello"
  // from 1 with count 3, "ello" is left, skipping three gives "o", and one byte goes, leaving
  // "ell".
  text.remove_suffix(SkipCharacters(text, count).size());
  return std::string(text);
}

std::string BreakLines(std::string_view text, size_t width) {
  std::string lines;
  size_t lineLength = 0;  // In characters, as are the two below.
  size_t afterSpace = 0;
  size_t lastSpace = std::string::npos;  // Where in `lines`.
  while (!text.empty()) {
    const std::string_view rest = text;
    TakeCharacter(text);
    const std::string_view character = rest.substr(0, rest.size() - text.size());
    lines += character;
    if (character == "\n") {
      lineLength = afterSpace = 0;
      lastSpace = std::string::npos;
      continue;
    }
    ++lineLength;
    if (character == " ") {
      lastSpace = lines.size() - 1;
      afterSpace = 0;
    } else {
      ++afterSpace;
    }
    // The last space itself becomes the line break, so the text keeps its size, and the new line
    // already holds what came after that space. With width 5, "ab cdef" passes the limit at "e":
    // the line becomes "ab", and the next starts with length 3 for "cde". With no space since the
    // last break, the line runs on.
    if (lineLength > width && lastSpace != std::string::npos) {
      lines[lastSpace] = '\n';
      lineLength = afterSpace;
      lastSpace = std::string::npos;
    }
  }
  return lines;
}

std::string ToLower(std::string_view text) { return MapCharacters(text, &utf8proc_tolower); }

std::string ToUpper(std::string_view text) { return MapCharacters(text, &utf8proc_toupper); }

bool EqualsIgnoreCase(std::string_view left, std::string_view right) {
  // Most comparisons are of plain ASCII, such as header names, which need no Unicode tables.
  const auto isAscii = [](std::string_view text) {
    return std::ranges::all_of(text, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
  };
  if (!isAscii(left) || !isAscii(right)) return ToLower(left) == ToLower(right);
  const auto lower = [](char byte) { return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte; };
  return std::ranges::equal(left, right, [&](char a, char b) { return lower(a) == lower(b); });
}

bool IsWhiteSpace(char32_t character) {
  // Tab, line feed and their like are control characters in Unicode, not separators, so the
  // category test below would miss them.
  if ((character >= '\t' && character <= '\r') || character == 0x85) return true;
  return CategoryOf(character) >= UTF8PROC_CATEGORY_ZS && CategoryOf(character) <= UTF8PROC_CATEGORY_ZP;
}

bool IsLetter(char32_t character) {
  // The letter categories, LU to LO, are neighbours in utf8proc's enum, so a range covers them.
  return CategoryOf(character) >= UTF8PROC_CATEGORY_LU && CategoryOf(character) <= UTF8PROC_CATEGORY_LO;
}

bool IsDigit(char32_t character) { return CategoryOf(character) == UTF8PROC_CATEGORY_ND; }

bool IsBlank(std::string_view text) {
  while (!text.empty())
    if (!IsWhiteSpace(TakeCharacter(text))) return false;
  return true;
}

std::string Trim(std::string_view text) { return std::string(Trimmed(text)); }

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  // An empty separator would be found at 0 for ever, so it is ruled out first and the text comes
  // back as one piece. ReplaceAll with an empty `from` therefore changes nothing.
  for (size_t end = 0; !separator.empty() && (end = text.find(separator)) != std::string_view::npos;) {
    pieces.emplace_back(text.substr(0, end));
    text.remove_prefix(end + separator.size());
  }
  pieces.emplace_back(text);
  return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (const std::string& piece : pieces) {
    // Compares addresses and not values, so a later piece that equals the first still gets its
    // separator.
    if (&piece != &pieces.front()) text += separator;
    text += piece;
  }
  return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  return Join(Split(text, from), to);
}

std::optional<int64_t> ParseInteger(std::string_view text) { return ParseNumber<int64_t>(text); }

std::optional<double> ParseDouble(std::string_view text) {
  const auto number = ParseNumber<double>(text);
  // from_chars also reads "inf" and "nan", which are turned away here.
  return number && std::isfinite(*number) ? number : std::nullopt;
}

std::string NumberText(double value) { return fmt::format("{}", value); }

std::string NumberText(float value) { return fmt::format("{}", value); }

}  // namespace Tidewell
