/*
 * Reads colours from hex text; where FromHex returns nothing, FromJson throws an error that shows
 * the value it found.
 */
#include "base/math/color.h"

#include <charconv>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"

namespace Tidewell {

std::optional<Color> Color::FromHex(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  uint32_t bits = 0;
  if (std::from_chars(text.begin() + 1, text.end(), bits, 16).ptr != text.end()) return std::nullopt;
  // Without alpha digits the colour is opaque: "#40a0ff" becomes 0x40a0ffff, so red is 64 / 255.
  if (text.size() == 7) bits = bits << 8 | 0xff;
  const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xff) / 255; };
  return Color{channel(24), channel(16), channel(8), channel(0)};
}

Color Color::FromJson(const Json& json) {
  if (const auto color = FromHex(json.String())) return *color;
  throw FormatError("expected a colour such as \"#40a0ff\", found " + json.ToText());
}

}  // namespace Tidewell
