#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// Open, filled (its reward may still be due), or put aside by the player until its wait is over.
enum class OrderState { Idle, Completed, Skipped };
ENUM_NAMES(OrderState, Idle, Completed, Skipped);

}  // namespace Tidewell
