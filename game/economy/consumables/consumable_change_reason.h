#pragma once

#include <string>

#include "game/economy/consumables/consumable_change_reason_type.h"

namespace Tidewell {

// Why counts have changed.
struct ConsumableChangeReason {
  ConsumableChangeReasonType ReasonType{};
  std::string Context;
};

}  // namespace Tidewell
