#pragma once

#include "base/math/random.h"
#include "base/math/scalar.h"
#include "base/math/vector.h"

namespace Tidewell {

// Equal within a millionth of the larger.
bool Approx(float value, float other);

// Equal within the smallest float there is.
bool Nearly(float value, float other);

int Digits(int64_t number);

// Zero counts as positive.
template <class T>
constexpr T Sign(T value) {
  return value >= 0 ? T{1} : T{-1};
}

// Zero stays zero; NaN is an error.
float Sign0(float value);
constexpr int Sign0(int value) { return (value > 0) - (value < 0); }

// The upper end is included for floats, and not for integers.
constexpr bool IsInBounds(float value, float min, float max) { return min <= value && value <= max; }
constexpr bool IsInBounds(int value, int min, int max) { return min <= value && value < max; }

// Unlike RoundToInt, halves go away from zero.
inline int Round(float value) { return TruncateToInt(value + Sign(value) * 0.5f); }
inline float Round(float value, float snapStep) { return static_cast<float>(Round(value / snapStep)) * snapStep; }

// The fraction, with the value's sign.
inline float Decim(float value) { return value - static_cast<float>(TruncateToInt(value)); }

// Wraps into 0 to `length`, also from below.
float Repeat(float value, float length);
int Repeat(int value, int length);

// Runs from 0 to `length` and back.
float PingPong(float value, float length);
int PingPong(int value, int length);

constexpr float ToDegrees(float radians) { return radians / DegreesToRadians; }
constexpr float ToRadians(float degrees) { return degrees * DegreesToRadians; }

int ToClosestPoT(int value);
float InverseLerpUnclamped(float from, float to, float value);

// Drawn in floats and cut toward zero, so `to` itself hardly ever comes out.
int RandomRange(int from, int to, Random& random);

// Each rotation is a quarter turn: (1, 2) becomes (2, -1).
Vector2Int RotateCellPos(Vector2Int cell, int rotations);

}  // namespace Tidewell
