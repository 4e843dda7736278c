#pragma once

#include "base/time/date_time.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

// What energy and the other consumables that come back over time have in common.
namespace Tidewell::Regeneration {

struct Progress {
  int64_t Periods = 0;  // Whole ones. What has passed beyond them is lost.
  TimeSpan Countdown{};
};

// Nothing has passed since a time that was never set.
Progress Since(DateTime lastUpdate, DateTime now, TimeSpan period);

// As many of the units as there is room for.
int Fitting(int64_t units, int count, int capacity);

void Grant(const Ref<ItemConsumableConfig>& config, int units);

}  // namespace Tidewell::Regeneration
