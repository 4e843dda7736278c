#pragma once

#include <optional>
#include <string>

#include "base/object/ref.h"

namespace Tidewell {

class IPurchaseSource;

struct PurchaseUtility {
  // The reason of the goods that a purchase grants, "bank_item=uid" and the like; none for no source.
  static std::optional<std::string> GetPurchaseReason(const Ref<IPurchaseSource>& source);
};

}  // namespace Tidewell
