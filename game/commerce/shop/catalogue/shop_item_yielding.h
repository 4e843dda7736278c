#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

// The shop's entry for an item whose config says it yields the consumable: of the entries the player's level offers,
// the first in the shop's order, else the one offered soonest. Empty where there is no shop, or when none yields it.
Task<std::string> FindShopItemYielding(std::string consumableUid);

}  // namespace Tidewell
