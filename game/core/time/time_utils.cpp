/*
 * Answers questions about the present moment, date ranges and the local day from the device's
 * clock. Most functions reduce dates to whole Unix seconds through GetTimestamp before comparing;
 * the local ones add the zone offset, which is zero on a virtual clock.
 */
#include "game/core/time/time_utils.h"

#include <algorithm>
#include <ctime>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"

namespace Tidewell {
namespace {

// A run on the virtual clock must not depend on where the machine stands.
Seconds LocalOffset() {
  if (Engine::Current().HasVirtualClock()) return {};
  const std::time_t now = TimeUtils::NowTotalSeconds();
  std::tm local{};
  // The offset in force at this moment, daylight saving included.
  localtime_r(&now, &local);
  return Seconds(local.tm_gmtoff);
}

TimeSpan LocalTimeOfDay() {
  const DateTime now = Time::DeviceNow() + LocalOffset();
  return now - now.Date();
}

}  // namespace

namespace TimeUtils {

int64_t GetTimestamp(DateTime date) { return (date - DateTime::UnixEpoch()) / 1s; }

int64_t NowTotalSeconds() { return GetTimestamp(Time::DeviceNow()); }

int64_t NowLocalTotalSeconds() { return NowTotalSeconds() + LocalOffset().count(); }

// Days turn at midnight UTC, while the two functions below go by local midnight.
int64_t NowTotalDays() { return NowTotalSeconds() / DAY_IN_S; }

int64_t SecondsSinceCurrentDay() { return LocalTimeOfDay() / 1s; }

// The millisecond keeps the result from 0 to 86399: exactly at midnight it is 86399, not 86400.
int64_t SecondsLeftToNextDay() { return (Days(1) - 1ms - LocalTimeOfDay()) / 1s; }

// Two hours east, an offset of 7200 seconds, gives -120.
int TimeZoneOffsetMinutes() { return static_cast<int>(-LocalOffset() / 1min); }

bool IsBetweenDates(DateTime date, int64_t unixStartDate, int64_t unixEndDate) {
  // Fractions are cut first, so a date 0.9 seconds past the end second still counts as inside.
  return unixStartDate <= GetTimestamp(date) && GetTimestamp(date) <= unixEndDate;
}

bool NowIsBetweenDates(int64_t unixStartDate, int64_t unixEndDate) {
  return IsBetweenDates(Time::DeviceNow(), unixStartDate, unixEndDate);
}

bool NowIsBetweenDates(DateTime startDate, DateTime endDate) {
  return NowIsBetweenDates(GetTimestamp(startDate), GetTimestamp(endDate));
}

// The end second itself is not yet expired, in keeping with the inclusive end of IsBetweenDates.
bool IsExpired(DateTime endDate) { return GetTimestamp(endDate) < NowTotalSeconds(); }

std::string SecondsToDurationTime(int64_t seconds) {
  // A time already past shows as "00:00:00".
  seconds = std::max<int64_t>(seconds, 0);
  return Format("{:02}:{:02}:{:02}", seconds / HOUR_IN_S, seconds / MINUTE_IN_S % 60, seconds % 60);
}

TimeSpan Min(std::span<const TimeSpan> intervals) {
  // ranges::min must not be given an empty range.
  return intervals.empty() ? TimeSpan::max() : std::ranges::min(intervals);
}

}  // namespace TimeUtils

}  // namespace Tidewell
