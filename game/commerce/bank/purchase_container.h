#pragma once

#include <cstdint>
#include <string>

#include "base/time/date_time.h"

namespace Tidewell {

// A store purchase, as it is reported.
struct PurchaseContainer {
  std::string ProductId;
  DateTime PurchaseTime;
  std::string OrderId;
  std::string LocalPrice;
  std::string LocalCurrency;
  std::string StoreId;
  uint32_t PriceTier = 0;
  std::string LocationUid;
  std::string Reason;
};

}  // namespace Tidewell
