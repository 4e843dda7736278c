#pragma once

#include <vector>

#include "base/object/ref.h"

namespace Tidewell {

class IConsumableConfig;
class ItemConsumableConfig;

// So many of anything that can be counted.
struct ConsumableAmount {
  Ref<IConsumableConfig> Config;
  int Count = 0;
};

// The amounts of a list of ConsumableInfo, or of consumable attachments.
template <class Entries>
std::vector<ConsumableAmount> ToAmounts(const Entries& entries) {
  std::vector<ConsumableAmount> amounts;
  for (const auto& entry : entries) {
    if constexpr (requires { entry.ItemConsumableConfig; })
      amounts.push_back({entry.ItemConsumableConfig, entry.Count});
    else
      amounts.push_back({entry->GetConsumableConfig(), entry->Count()});
  }
  return amounts;
}

// A requirement that the player falls short of.
struct MissingConsumable {
  Ref<ItemConsumableConfig> Config;
  int Missing = 0;
  int Required = 0;
};

}  // namespace Tidewell
