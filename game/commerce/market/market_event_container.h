#pragma once

#include <optional>
#include <string>

#include "game/commerce/market/market_event_type.h"

namespace Tidewell {

// A sale or purchase at the market, as it is reported.
struct MarketEventContainer {
  MarketEventType EventType{};
  std::string Resource;
  int Coins = 0;
  int Amount = 0;
  std::optional<int> Rest;
  std::string Player;
};

}  // namespace Tidewell
