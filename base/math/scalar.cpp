/*
 * Converts doubles to integers, testing for NaN and range before the cast, which is undefined for
 * values that do not fit; the int versions clamp the 64-bit result.
 */
#include "base/math/scalar.h"

#include <cmath>

namespace Tidewell {

int64_t TruncateToInt64(double value) {
  if (std::isnan(value)) return 0;
  if (std::abs(value) >= 0x1p63) return value > 0 ? INT64_MAX : INT64_MIN;
  return static_cast<int64_t>(value);
}

int TruncateToInt(double value) {
  return static_cast<int>(Clamp<int64_t>(TruncateToInt64(value), INT32_MIN, INT32_MAX));
}

int RoundToInt(double value) { return TruncateToInt(std::nearbyint(value)); }

int FloorToInt(double value) { return TruncateToInt(std::floor(value)); }

int CeilToInt(double value) { return TruncateToInt(std::ceil(value)); }

}  // namespace Tidewell
