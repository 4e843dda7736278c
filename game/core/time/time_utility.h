#pragma once

#include <string_view>

#include "base/time/date_time.h"

namespace Tidewell {

// Server time is an unsigned 32-bit count of seconds since 1970.
namespace TimeUtility {

inline DateTime ToDateTime(int64_t serverTime) { return DateTime::FromUnixSeconds(serverTime); }

// To the nearest second. The lowest date is 0 and the highest 4294967295; any other that does not fit is an error.
uint32_t ToServerTime(DateTime date);

// "90m", "2h", "3d", "1w"; zero for anything else.
TimeSpan DecodeInterval(std::string_view interval);

}  // namespace TimeUtility

using TimeUtility::ToDateTime;
using TimeUtility::ToServerTime;

// Whether the date is server time 0, which the lowest date is not.
constexpr bool IsZero(DateTime date) { return date == DateTime::UnixEpoch(); }

// How often a countdown of this length needs to be shown anew.
constexpr TimeSpan GetTickInterval(TimeSpan span) { return span > Days(1) ? TimeSpan(1min) : TimeSpan(1s); }

constexpr TimeSpan Divide(TimeSpan span, int divisor) { return divisor == 0 ? TimeSpan() : span / divisor; }

}  // namespace Tidewell
