/*
 * Turns random draws into indices, uniformly or by weight. The weighted forms scale a draw by the
 * total weight and walk a running sum until it reaches that target. The free functions draw from
 * the current engine's generator, while IndexByWeight and IndexByRate use the one passed in;
 * IndexForDraw and IndexForRateDraw take the draw as an argument and so give repeatable results.
 */
#include "game/core/collections/random_picks.h"

#include <numeric>

#include "engine/loop/engine.h"

namespace Tidewell {

size_t RandomIndex(size_t count) { return Engine::Current().GetRandom().Range(0, static_cast<int>(count)); }

int RandomInRange(int lowest, int end) { return Engine::Current().GetRandom().Range(lowest, end); }

bool RollChance(float probability) { return Engine::Current().GetRandom().NextDouble() < probability; }

size_t GetRandomIndex(size_t count, std::span<const float> rates) {
  if (rates.empty()) return RandomIndex(count);
  return Detail::IndexForDraw(rates, count, Engine::Current().GetRandom().Range(0.0f, 1.0f));
}

size_t Detail::IndexForDraw(std::span<const float> rates, size_t count, float fraction) {
  CheckSlice(rates.size(), 0, count);
  const auto scaled = [&](size_t position) { return rates[position] * 1000; };
  // The walk goes from the smallest rate up. Rates {3, 1} with fraction 0.5 scale to a target of
  // 2000 of 4000: position 1 brings the sum to 1000, then position 0 reaches 4000 and is picked.
  const auto order = StableOrder(rates.size(), [&](size_t left, size_t right) { return scaled(left) < scaled(right); });

  float total = 0;
  for (size_t rank = 0; rank < count; ++rank) total += scaled(order[rank]);
  // Written as a negation so that a NaN total also ends here.
  if (!(total > 0)) return count;

  float sum = 0;
  for (const size_t position : order) {
    sum += scaled(position);
    // Without the rate check, a fraction of 0 would pick an entry whose rate is zero.
    if (rates[position] > 0 && total * fraction <= sum) return std::min(position, count);
  }
  return std::min(order.back(), count);
}

size_t Detail::IndexByWeight(std::span<const float> weights, Random& random) {
  float total = 0;
  for (const float weight : weights) total += std::clamp(weight, 0.0f, std::numeric_limits<float>::max());
  const float target = total * static_cast<float>(random.NextDouble());

  float sum = 0;
  for (size_t index = 0; index < weights.size(); ++index) {
    // Skipping these keeps a target of 0 from landing on an entry that has no weight.
    if (weights[index] <= 0) continue;
    sum += weights[index];
    if (target <= sum) return index;
  }
  return weights.size() - 1;
}

size_t Detail::IndexByRate(size_t count, std::span<const float> rates, Random& random) {
  // Drawn before the branch, so the generator advances equally with or without rates.
  const double draw = random.NextDouble();
  if (rates.empty()) return static_cast<size_t>(draw * static_cast<double>(count));
  return IndexForRateDraw(rates, draw);
}

size_t Detail::IndexForRateDraw(std::span<const float> rates, double draw) {
  // Rates {0, 2, 6} with a draw of 0.5 give a target of 4; the sums run 0, 2, 8, so index 2 is
  // returned.
  const double target = draw * static_cast<float>(std::accumulate(rates.begin(), rates.end(), 0.0));
  if (!(target > 0)) return 0;

  float sum = 0;
  size_t lastRated = 0;
  for (size_t index = 0; index < rates.size(); ++index) {
    sum += rates[index];
    if (target <= sum) return index;
    if (rates[index] > 0) lastRated = index;
  }
  // Rounding left the target above the sum: an entry without a rate is never drawn.
  return lastRated;
}

}  // namespace Tidewell
