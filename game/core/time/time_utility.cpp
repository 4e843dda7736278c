/*
 * Converts dates to server time and short interval codes to time spans. A date out of range
 * throws, while an unreadable interval gives zero.
 */
#include "game/core/time/time_utility.h"

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {

uint32_t TimeUtility::ToServerTime(DateTime date) {
  // The two extreme dates stand for the ends of the range and would fail the check below.
  if (date == DateTime::Min()) return 0;
  if (date == DateTime::Max()) return UINT32_MAX;
  const int64_t seconds = std::chrono::round<Seconds>(date - DateTime::UnixEpoch()).count();
  if (seconds < 0 || seconds > UINT32_MAX) throw Error(Format("{} overflows server time.", date.ToText()));
  return static_cast<uint32_t>(seconds);
}

TimeSpan TimeUtility::DecodeInterval(std::string_view interval) {
  if (interval.empty()) return {};
  // All but the last character is the number: "90m" is 90 times 60 seconds, 5400. The unit letter
  // must be lower-case.
  const auto number = ParseInteger(interval.substr(0, interval.size() - 1));
  if (!number || *number < INT32_MIN || *number > INT32_MAX) return {};
  const auto times = [&](TimeSpan unit) { return FromSeconds(TotalSeconds(unit) * static_cast<double>(*number)); };
  switch (interval.back()) {
    case 'm':
      return times(1min);
    case 'h':
      return times(1h);
    case 'd':
      return times(Days(1));
    case 'w':
      return times(Days(7));
    default:
      return {};
  }
}

}  // namespace Tidewell
