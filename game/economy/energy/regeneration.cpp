/*
 * Turns the time since the last update into whole periods, trims units to the free room and adds
 * them to the stock.
 */
#include "game/economy/energy/regeneration.h"

#include <algorithm>

#include "game/core/time/time_utility.h"
#include "game/economy/consumables/commands/add_consumables_command.h"

namespace Tidewell::Regeneration {

Progress Since(DateTime lastUpdate, DateTime now, TimeSpan period) {
  if (period <= TimeSpan::zero()) throw Error("A consumable cannot come back in no time");
  if (IsZero(lastUpdate)) return {.Countdown = period};
  if (now < lastUpdate + period) return {.Countdown = lastUpdate + period - now};
  // With a period of 10 minutes and 25 gone by, this gives 2 periods and a full countdown of 10
  // minutes.
  return {.Periods = (now - lastUpdate) / period, .Countdown = period};
}

int Fitting(int64_t units, int count, int capacity) {
  // A count beyond the capacity, say 35 of 30, leaves room for 0 and not for -5. Subtracting in 64
  // bits keeps extreme values from overflowing.
  return static_cast<int>(std::min(units, std::clamp<int64_t>(int64_t{capacity} - count, 0, INT32_MAX)));
}

void Grant(const Ref<ItemConsumableConfig>& config, int units) {
  AddConsumablesCommand{.Consumables = {{config, units}}, .SourceActionName = "autogenerate"}.Execute().Forget();
}

}  // namespace Tidewell::Regeneration
