#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8 everywhere. Lengths and cuts count characters; a broken byte counts as one, U+FFFD.
namespace Tidewell {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);
size_t CharacterCount(std::string_view text);

// A range that reaches past the end is cut short.
std::string Substring(std::string_view text, size_t first, size_t count = std::string::npos);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view left, std::string_view right);

bool IsWhiteSpace(char32_t character);
bool IsLetter(char32_t character);
bool IsDigit(char32_t character);

// Empty, or nothing but white space.
bool IsBlank(std::string_view text);
std::string Trim(std::string_view text);

// Empty pieces are kept.
std::vector<std::string> Split(std::string_view text, std::string_view separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
// Breaks the text at spaces so that a line runs to `width` characters at most, where a space allows; a longer word
// stands on a line of its own.
std::string BreakLines(std::string_view text, size_t width);

// The whole text as a number, with an optional sign and white space around it. Never infinite or NaN.
std::optional<int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// The shortest text that reads back as the same number.
std::string NumberText(double value);
std::string NumberText(float value);

}  // namespace Tidewell
