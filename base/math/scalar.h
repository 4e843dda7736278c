#pragma once

#include <cstdint>

namespace Tidewell {

// Casts that are safe for any input: NaN is 0, and what is too large stops at the type's limit.
int TruncateToInt(double value);
int64_t TruncateToInt64(double value);
int RoundToInt(double value);  // Halves go to the even neighbour.
int FloorToInt(double value);
int CeilToInt(double value);

// Unlike std::clamp, crossed bounds are allowed: the lower one is tested first.
template <class T>
constexpr T Clamp(T value, T lowest, T highest) {
  return value < lowest ? lowest : value > highest ? highest : value;
}

constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

template <class T>
constexpr T LerpUnclamped(T from, T to, float amount) {
  return from + (to - from) * amount;
}

template <class T>
constexpr T Lerp(T from, T to, float amount) {
  return LerpUnclamped(from, to, Clamp01(amount));
}

constexpr float InverseLerp(float from, float to, float value) {
  return from == to ? 0 : Clamp01((value - from) / (to - from));
}

constexpr float Pi = 3.14159265358979f;
constexpr float DegreesToRadians = Pi / 180;

}  // namespace Tidewell
