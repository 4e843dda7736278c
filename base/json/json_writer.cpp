/*
 * Turns a Json value into text, compact or indented. Json's two methods each make a writer for a
 * single use; it walks the value depth first, with Write and WriteEntries calling each other for
 * nested lists and objects. The output gathers in one string, and a shared depth tells BreakLine
 * how far to indent.
 */
#include <charconv>
#include <cmath>

#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {
namespace {

class JsonWriter {
public:
  explicit JsonWriter(bool isIndented) : _isIndented(isIndented) {}

  std::string TextOf(const Json& value) && {
    Write(value);
    return std::move(_text);
  }

private:
  void Write(const Json& value) {
    if (value.IsNull()) _text += "null";
    if (value.IsBool()) _text += value.As<bool>() ? "true" : "false";
    if (value.IsInteger()) WriteInteger(value.As<int64_t>());
    if (value.IsDouble()) WriteDouble(value.As<double>());
    if (value.IsString()) WriteString(value.String());
    if (value.IsArray()) WriteEntries('[', value.Items(), ']');
    if (value.IsObject()) WriteEntries('{', value.Members(), '}');
  }

  void Write(const JsonMember& member) {
    WriteString(member.Key);
    _text += _isIndented ? ": " : ":";
    Write(member.Value);
  }

  template <class Entries>
  void WriteEntries(char open, const Entries& entries, char close) {
    _text += open;
    ++_depth;
    for (const auto& entry : entries) {
      // Compares addresses, not values, so that an entry equal to the first still gets its comma.
      if (&entry != &entries.front()) _text += ',';
      BreakLine();
      Write(entry);
    }
    --_depth;
    // The depth is already lowered, so the closing bracket lines up with the line that opened it;
    // an empty list stays "[]".
    if (!entries.empty()) BreakLine();
    _text += close;
  }

  void WriteDouble(double value) {
    const std::string number = std::isfinite(value) ? NumberText(value) : "null";
    _text += number;
    // Keeps a whole double from looking like an integer: "3" becomes "3.0", while "1e+20" and
    // "null" hold other characters and stay as they are.
    if (number.find_first_not_of("-0123456789") == std::string::npos) _text += ".0";
  }

  void WriteInteger(int64_t value) {
    char digits[24];
    _text.append(digits, std::to_chars(digits, std::end(digits), value).ptr);
  }

  // Whole documents of thousands of items are written at a time: runs of plain characters go in at once.
  void WriteString(std::string_view text) {
    // These two run in step: the character at one index here is written as a backslash and the
    // character at the same index below.
    static constexpr std::string_view special = "\"\\\b\f\n\r\t";
    static constexpr std::string_view escaped = "\"\\bfnrt";
    const auto isPlain = [](char byte) {
      return static_cast<unsigned char>(byte) >= ' ' && byte != '"' && byte != '\\';
    };
    _text += '"';
    for (size_t at = 0; at < text.size();) {
      size_t end = at;
      while (end < text.size() && isPlain(text[end])) ++end;
      _text.append(text, at, end - at);
      if (end == text.size()) break;
      const char byte = text[end];
      if (const size_t index = special.find(byte); index != std::string_view::npos)
        _text += {'\\', escaped[index]};
      else
        _text += Format("\\u{:04x}", static_cast<int>(byte));
      at = end + 1;
    }
    _text += '"';
  }

  void BreakLine() {
    if (_isIndented) _text.append(1, '\n').append(2 * _depth, ' ');
  }

  std::string _text;
  size_t _depth = 0;
  bool _isIndented;
};

}  // namespace

std::string Json::ToText() const { return JsonWriter(false).TextOf(*this); }

std::string Json::ToIndentedText() const { return JsonWriter(true).TextOf(*this); }

}  // namespace Tidewell
