#pragma once

#include <array>
#include <cstdint>

namespace Tidewell {

// Random numbers whose sequence depends on the seed alone, on every platform (xoshiro256**).
class Random {
public:
  explicit Random(uint64_t seed);

  uint64_t NextBits();
  double NextDouble();  // In [0, 1).

  // `lowest` up to, but not including, `end`; `lowest` when the range is empty.
  int Range(int lowest, int end);

  // Both ends can be drawn.
  float Range(float lowest, float highest);

private:
  std::array<uint64_t, 4> _state;
};

}  // namespace Tidewell
