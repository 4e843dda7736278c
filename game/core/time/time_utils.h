#pragma once

#include <span>
#include <string>

#include "base/time/date_time.h"

namespace Tidewell {

// Signed Unix seconds by the device's own clock and time zone, not the server's.
namespace TimeUtils {

inline constexpr int64_t MINUTE_IN_S = 60;
inline constexpr int64_t HOUR_IN_S = 3600;
inline constexpr int64_t DAY_IN_S = 86400;
inline constexpr int MONTH_TOTAL_SECONDS = 2635200;

int64_t GetTimestamp(DateTime date);  // Cut toward zero.
int64_t NowTotalSeconds();
int64_t NowLocalTotalSeconds();
int64_t NowTotalDays();
int64_t SecondsSinceCurrentDay();
int64_t SecondsLeftToNextDay();
int TimeZoneOffsetMinutes();  // Negative east of Greenwich.

// Both ends are included.
bool IsBetweenDates(DateTime date, int64_t unixStartDate, int64_t unixEndDate);
bool NowIsBetweenDates(int64_t unixStartDate, int64_t unixEndDate);
bool NowIsBetweenDates(DateTime startDate, DateTime endDate);
bool IsExpired(DateTime endDate);

// "25:01:01"
std::string SecondsToDurationTime(int64_t seconds);

// The longest possible span when there is none.
TimeSpan Min(std::span<const TimeSpan> intervals);

}  // namespace TimeUtils

}  // namespace Tidewell
