#pragma once

#include <string>
#include <vector>

#include "base/object/ref.h"
#include "base/stored/stored.h"

namespace Tidewell {

class ItemConsumableConfig;

// An entry of a price, a requirement or a reward.
struct ConsumableInfo {
  Ref<Tidewell::ItemConsumableConfig> ItemConsumableConfig;
  int Count = 0;
  bool PotentiallyFree = false;
  bool IgnoreSerialization = false;

  // Wherever it is read: a price below 0 would pay out when spent, and a reward below 0 would take.
  std::vector<std::string> Validate() const {
    if (Count < 0) return {"Count: an amount of goods is never below 0"};
    return {};
  }

  STORED_CHECKED_RECORD(ItemConsumableConfig, Count, PotentiallyFree, IgnoreSerialization);
};

// The content check of a state's price in tools, "_consumableInfo": a count above 0 needs the tool's config.
inline std::vector<std::string> CheckToolPrice(const ConsumableInfo& price) {
  if (price.Count > 0 && !price.ItemConsumableConfig)
    return {"_consumableInfo: a tool count above 0 needs the tool's config"};
  return {};
}

}  // namespace Tidewell
