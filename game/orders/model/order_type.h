#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// Who gives an order.
enum class OrderType { Boat, Paddler, Paddler2, Tunnel, BeachGuy, BeachGirl };
ENUM_NAMES(OrderType, Boat, Paddler, Paddler2, Tunnel, BeachGuy, BeachGirl);

}  // namespace Tidewell
