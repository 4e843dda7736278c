#pragma once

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

  STORED_RECORD(ItemConsumableConfig, Count, PotentiallyFree, IgnoreSerialization);
};

}  // namespace Tidewell
