/*
 * Fills four words of state from one seed, then draws numbers from them; each call of NextBits
 * changes the state, so the order of calls decides what a caller gets.
 */
#include "base/math/random.h"

#include <bit>

namespace Tidewell {

Random::Random(uint64_t seed) {
  // SplitMix64 spreads the seed over the state.
  for (uint64_t& word : _state) {
    word = seed += 0x9e3779b97f4a7c15;
    word = (word ^ (word >> 30)) * 0xbf58476d1ce4e5b9;
    word = (word ^ (word >> 27)) * 0x94d049bb133111eb;
    word ^= word >> 31;
  }
}

uint64_t Random::NextBits() {
  const uint64_t result = std::rotl(_state[1] * 5, 7) * 9;
  const uint64_t shifted = _state[1] << 17;
  _state[2] ^= _state[0];
  _state[3] ^= _state[1];
  _state[1] ^= _state[2];
  _state[0] ^= _state[3];
  _state[2] ^= shifted;
  _state[3] = std::rotl(_state[3], 45);
  return result;
}

double Random::NextDouble() { return static_cast<double>(NextBits() >> 11) * 0x1p-53; }

int Random::Range(int lowest, int end) {
  // An empty range draws nothing, so the sequence does not move on.
  if (end <= lowest) return lowest;
  // Widened first, as the distance between two ints may not fit an int.
  const auto width = static_cast<uint64_t>(int64_t{end} - lowest);
  return static_cast<int>(lowest + static_cast<int64_t>(NextBits() % width));
}

float Random::Range(float lowest, float highest) {
  // The 24 bits kept run from 0 to 0xffffff, so the share can be exactly 1.
  const double share = static_cast<double>(NextBits() >> 40) / 0xffffff;
  const double offset = share * (static_cast<double>(highest) - lowest);
  return static_cast<float>(lowest + offset);
}

}  // namespace Tidewell
