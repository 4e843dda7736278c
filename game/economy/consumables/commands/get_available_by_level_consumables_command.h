#pragma once

#include <functional>

#include "base/async/task.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

// The goods that a player of that level can have, each with its count in the town.
struct GetAvailableByLevelConsumablesCommand {
  Task<std::vector<ConsumableInfo>> Execute(this GetAvailableByLevelConsumablesCommand self);

  int Level = 0;
  bool FilterZeroQuantity = false;
  std::function<bool(const ItemConsumableConfig&)> Predicate;
};

}  // namespace Tidewell
