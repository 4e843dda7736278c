#pragma once

#include <cstdint>
#include <string>

#include "base/time/date_time.h"

namespace Tidewell::AnalyticsEventUtility {

// "12/18/2026 10:07:56": month, day, year, and the time of day.
std::string TimestampText(DateTime time);

// The game's clock, as text.
std::string CurrentTimestamp();

// Whole seconds of the device's own clock.
int64_t DeviceUnixSeconds();

}  // namespace Tidewell::AnalyticsEventUtility
