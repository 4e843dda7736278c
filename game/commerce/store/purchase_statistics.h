#pragma once

#include <cstdint>
#include <string>

#include "base/async/task.h"

namespace Tidewell {

// Counts a completed purchase in the player's purchase statistics, which conditions, offers and cohorts read.
struct RecordPurchaseStatisticsCommand {
  Task<> Execute(this RecordPurchaseStatisticsCommand self);

  std::string ProductUid;
  uint32_t Amount = 1;
  std::string PaymentId;
};

}  // namespace Tidewell
