#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tidewell {

inline bool IsEmptyOrEquals(std::string_view text, std::string_view compared) {
  return text.empty() || text == compared;
}

// Drops every blank and every empty piece: "a, b,,c" is a, b and c.
std::vector<std::string> SplitCompact(std::string_view text, std::string_view separator);

bool ContainsAnyText(std::string_view text, const std::vector<std::string>& pieces);

// Removes every occurrence of each piece in turn.
std::string ReplaceMany(std::string text, const std::vector<std::string>& pieces);

// Removes every match, ignoring case. A broken pattern is a FormatError.
std::string RemoveSpecialCharacters(std::string text, const std::string& pattern);

// Keeps only the letters, digits and punctuation that names and chat may hold.
std::string RemoveEmoji(std::string text);

// Runs of blanks go entirely: "a  b" is "ab".
std::string RemoveExtraSpaces(std::string text);

std::string CapitalizeWords(std::string_view text);
std::string ToBase64(std::string_view bytes);

// "true" or "false" in any case.
std::optional<bool> ParseBool(std::string_view text);
std::optional<int> ParseInt32(std::string_view text);
std::optional<uint32_t> ParseUInt32(std::string_view text);

// Also reads group commas, a currency sign, a trailing sign and parentheses for a negative number.
std::optional<float> ParseAnyFloat(std::string_view text);

// What does not parse is a FormatError.
bool ToBool(std::string_view text);
uint32_t ToUInt32(std::string_view text);

}  // namespace Tidewell
