#pragma once

#include <string>

#include "base/object/ref.h"

namespace Tidewell {

class ITrigger;

// For tasks built in code: sales of that good to the market, offering the amount sold.
Ref<ITrigger> CreateMarketCollectTrigger(std::string consumableUid);
// Any sale to the market, offering the coins paid.
Ref<ITrigger> CreateMarketEarnTrigger();
// The energy taken from a cafeteria order.
Ref<ITrigger> CreateCafeteriaGiveRewardTrigger();

}  // namespace Tidewell
