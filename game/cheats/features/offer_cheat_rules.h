#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/time/date_time.h"

namespace Tidewell {

// The arithmetic of the offers panel for testers: what the offers server is told about the player's spending.
namespace OfferCheatRules {

// A field of the panel holds an unsigned 32-bit decimal number; anything else is refused.
std::optional<uint32_t> ParseFieldValue(std::string_view text);

// Whole days from the last purchase (server seconds, 0 for never) to `now`, the remainder dropped.
int64_t DaysSinceLastPurchase(DateTime now, uint32_t lastPurchaseDate);

// Midnight of `now`'s date, so many days back, in server seconds; no earlier than the epoch.
uint32_t LastPurchaseDateFor(DateTime now, uint32_t daysAgo);

}  // namespace OfferCheatRules

}  // namespace Tidewell
