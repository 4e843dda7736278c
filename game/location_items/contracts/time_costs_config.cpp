/*
 * Prices the remaining time by drawing straight lines between the rows of a table. Validate
 * demands that neither seconds nor cost fall from row to row; equal neighbours are allowed.
 */
#include "game/location_items/contracts/time_costs_config.h"

#include <algorithm>

#include "base/math/scalar.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(TimeCostsConfig);

std::vector<std::string> TimeCostsConfig::Validate() const {
  std::vector<std::string> errors;
  for (size_t row = 1; row < TimeIntervalCosts.size(); ++row) {
    const TimeIntervalCost& before = TimeIntervalCosts[row - 1];
    const TimeIntervalCost& now = TimeIntervalCosts[row];
    if (now.Cost < before.Cost || now.Seconds < before.Seconds)
      errors.push_back("TimeIntervalCosts: row " + std::to_string(row) + " falls below the row before it");
  }
  return errors;
}

// With rows of 60 s for 10 and 300 s for 30, 180 s lies halfway and costs 20. Past the last row
// the line goes on: 540 s gives a share of 2 and costs 50. Fractions are rounded down.
int TimeCostsConfig::GetCost(TimeSpan remaining) const {
  if (TimeIntervalCosts.empty()) return 0;
  const auto seconds = static_cast<float>(std::chrono::duration<double>(remaining).count());
  const auto [lower, upper] = FindRange(seconds);
  const double span = static_cast<double>(upper.Seconds) - lower.Seconds;
  // Two rows with equal seconds would divide by zero, so the lower cost is taken.
  const auto share = span == 0 ? 0 : static_cast<float>((static_cast<double>(seconds) - lower.Seconds) / span);
  return FloorToInt(LerpUnclamped<float>(lower.Cost, upper.Cost, share));
}

// Needs at least one row, which GetCost makes sure of.
TimeCostsConfig::Range TimeCostsConfig::FindRange(float seconds) const {
  size_t upper = 0;
  for (size_t row = 0; row < TimeIntervalCosts.size(); ++row)
    if (static_cast<float>(TimeIntervalCosts[row].Seconds) < seconds)
      upper = std::min(row + 1, TimeIntervalCosts.size() - 1);
  return {upper > 0 ? TimeIntervalCosts[upper - 1] : TimeIntervalCost{}, TimeIntervalCosts[upper]};
}

}  // namespace Tidewell
