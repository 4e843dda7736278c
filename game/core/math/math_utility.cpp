/*
 * Scalar helpers for comparing, wrapping and rounding numbers, and for turning grid cells. The
 * integer Repeat and PingPong share WrapWide, which works in 64 bits so that doubling a length
 * can't overflow.
 */
#include "game/core/math/math_utility.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "base/diagnostics/errors.h"

namespace Tidewell {
namespace {

constexpr float SmallestFloat = std::numeric_limits<float>::denorm_min();

int64_t WrapWide(int64_t value, int64_t length) {
  // A zero length would divide by zero, so the value comes back unchanged.
  if (length == 0) return value;
  const int64_t remainder = value % length;
  // The remainder takes the value's sign: -1 over 4 leaves -1, which becomes 3.
  return remainder < 0 ? remainder + length : remainder;
}

}  // namespace

bool Approx(float value, float other) {
  // The small floor lets two zeros compare equal, since the comparison is strict.
  return std::abs(other - value) < std::max(0.000001f * std::max(std::abs(value), std::abs(other)), 8 * SmallestFloat);
}

bool Nearly(float value, float other) { return std::abs(value - other) <= SmallestFloat; }

int Digits(int64_t number) {
  int digits = 1;
  while ((number /= 10) != 0) ++digits;
  return digits;
}

float Sign0(float value) {
  // NaN fails every comparison, so Sign would pass it off as -1.
  if (std::isnan(value)) throw Error("NaN has no sign.");
  return value == 0 ? 0 : Sign(value);
}

float Repeat(float value, float length) { return Clamp(value - std::floor(value / length) * length, 0.0f, length); }

int Repeat(int value, int length) { return static_cast<int>(WrapWide(value, length)); }

float PingPong(float value, float length) { return length - std::abs(Repeat(value, 2 * length) - length); }

int PingPong(int value, int length) {
  // For 5 and length 3: wrapped in 6 it stays 5, is 2 away from 3, and gives 1.
  return static_cast<int>(length - std::abs(WrapWide(value, int64_t{2} * length) - length));
}

int ToClosestPoT(int value) {
  if (value <= 0) return 0;
  const int below = static_cast<int>(std::bit_floor(static_cast<unsigned>(value)));
  // A tie goes up, so 6 gives 8 while 5 gives 4; 2^30 is the largest power an int holds.
  return below == 1 << 30 || value - below < 2 * below - value ? below : 2 * below;
}

float InverseLerpUnclamped(float from, float to, float value) {
  return from == to ? 0 : static_cast<float>((double{value} - from) / (double{to} - from));
}

int RandomRange(int from, int to, Random& random) {
  return TruncateToInt(Lerp(static_cast<float>(from), static_cast<float>(to), static_cast<float>(random.NextDouble())));
}

Vector2Int RotateCellPos(Vector2Int cell, int rotations) {
  // Repeat turns -1 into three turns forward.
  for (int turns = Repeat(rotations, 4); turns > 0; --turns) cell = {cell.Y, -cell.X};
  return cell;
}

}  // namespace Tidewell
