/*
 * Holds a colour as four floats, with arithmetic that works channel by channel and never clamps,
 * so results can leave the range from 0 to 1.
 */
#pragma once

#include <optional>
#include <string_view>

namespace Tidewell {

class Json;

// Channels from 0 to 1. In content: "#rrggbb" or "#rrggbbaa".
struct Color {
  float R = 1;
  float G = 1;
  float B = 1;
  float A = 1;

  // The defaults above are already opaque white.
  static constexpr Color White() { return {}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static std::optional<Color> FromHex(std::string_view text);
  static Color FromJson(const Json& json);

  constexpr Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }

  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator+(Color other) const { return {R + other.R, G + other.G, B + other.B, A + other.A}; }
  constexpr Color operator-(Color other) const { return {R - other.R, G - other.G, B - other.B, A - other.A}; }
  // A tint: multiplying by white changes nothing.
  constexpr Color operator*(Color other) const { return {R * other.R, G * other.G, B * other.B, A * other.A}; }
  // Alpha is scaled as well; WithAlpha can set it back afterwards.
  constexpr Color operator*(float factor) const { return {R * factor, G * factor, B * factor, A * factor}; }
};

}  // namespace Tidewell
