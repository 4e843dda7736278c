/*
 * Declares the market's bus messages, each a type of its own built on BaseMessage; those without
 * fields carry nothing but the fact that they were sent.
 */
#pragma once

#include <string>

#include "game/commerce/market/market_event_container.h"
#include "game/core/bus/base_message.h"

// Buying and selling at the market.
namespace Tidewell::Message::Market {

struct Bought : BaseMessage<Bought> {
  bool FromBot = false;
};
struct SpeedUp : BaseMessage<SpeedUp> {};
struct OpenMarketPopup : BaseMessage<OpenMarketPopup> {};
struct Collect : BaseMessage<Collect> {
  int Price = 0;
  std::string ConsumableUid;
  int Amount = 0;
};
struct MarketEvent : BaseMessage<MarketEvent> {
  MarketEventContainer Data;
};

}  // namespace Tidewell::Message::Market
