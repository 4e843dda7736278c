/*
 * Turns a time into the text that events carry, and reads the two clocks they are stamped with:
 * the game's for the text, the device's for the Unix seconds.
 */
#include "game/analytics/events/analytics_event_utility.h"

#include "base/text/format.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utils.h"

namespace Tidewell {

std::string AnalyticsEventUtility::TimestampText(DateTime time) {
  const DateTime::Calendar c = time.ToCalendar();
  // Zero padding keeps the width fixed: 3 January 2026, 4:05:06 gives "01/03/2026 04:05:06".
  return Format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", c.Month, c.Day, c.Year, c.Hour, c.Minute, c.Second);
}

std::string AnalyticsEventUtility::CurrentTimestamp() { return TimestampText(ITimeService::Now()); }

int64_t AnalyticsEventUtility::DeviceUnixSeconds() { return TimeUtils::NowTotalSeconds(); }

}  // namespace Tidewell
