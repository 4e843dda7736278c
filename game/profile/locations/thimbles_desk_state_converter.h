#pragma once

#include <string>

#include "game/profile/locations/daily_gift_model.h"

namespace Tidewell {

// The desk's state as the daily gift stores it: "idle", "wait" and "away".
namespace ThimblesDeskStateConverter {

// Anything else is logged and reads as idle.
ThimblesDeskState ToEnum(const std::string& value);
std::string ToString(ThimblesDeskState value);

}  // namespace ThimblesDeskStateConverter

}  // namespace Tidewell
