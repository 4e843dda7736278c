#pragma once

#include <string>

#include "base/stored/stored.h"
#include "game/economy/consumables/consumable_change_reason_type.h"

namespace Tidewell {

// Why counts have changed.
struct ConsumableChangeReason {
  ConsumableChangeReasonType ReasonType{};
  std::string Context;

  // Content names the two as the other stored fields are named.
  template <class Fields>
  void ListRecord(Fields& fields) {
    fields.Add("_reasonType, _context", ReasonType, Context);
  }
};

}  // namespace Tidewell
