#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// What happened at the market.
enum class MarketEventType { Add, BuyFromBot, BuyFromPlayer, Collect, Remove };
ENUM_NAMES(MarketEventType, Add, BuyFromBot, BuyFromPlayer, Collect, Remove);

}  // namespace Tidewell
