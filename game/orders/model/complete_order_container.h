#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/object/ref.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

class BaseOrderControllerData;

// A completed order, as it is reported.
struct CompleteOrderContainer {
  Ref<BaseOrderControllerData> ControllerData;
  std::vector<ConsumableInfo> ConsumableInfos;
  std::string Customer;
  std::optional<int> OrderIndex;
};

}  // namespace Tidewell
