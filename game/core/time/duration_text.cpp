#include "game/core/time/duration_text.h"

#include "base/text/format.h"
#include "game/core/global/localization_constants.h"

namespace Tidewell {
namespace {

namespace UnitKeys = Global::Localization::Keys;

struct DurationParts {
  int64_t WholeDays;
  int64_t HoursOfDay;
  int64_t MinutesOfHour;
  int64_t SecondsOfMinute;
};

DurationParts PartsOf(TimeSpan span) { return {span / Days(1), span / 1h % 24, span / 1min % 60, span / 1s % 60}; }

std::string TwoDigits(int64_t number) { return Format("{}{:02}", number < 0 ? "-" : "", std::abs(number)); }

}  // namespace

std::string ToTimeStringHMMSS(TimeSpan span, bool hoursIsOptional) {
  const auto [days, hours, minutes, seconds] = PartsOf(span);
  return (hoursIsOptional && hours == 0 ? "" : TwoDigits(hours) + ":") + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string DurationText::ToLocalizedTimeString(TimeSpan span, int timeComponentsAmount, bool showZeroTime) const {
  const auto [days, hours, minutes, seconds] = PartsOf(span);
  std::string text;
  // The units counted from the largest one written: a zero unit below it is not written but counts, so that a smaller
  // unit never stands beside a larger one with a gap between them ("22h 41s" at 22 hours 0 minutes reads as a wrong
  // time; it is "22h", as "1d" is a day and 5 minutes). Zero units above the first written one do not count.
  int counted = 0;
  // One blank between the parts and none after the last, which would push a centred timer off its middle.
  const auto write = [&](int64_t count, const char* unitKey) {
    text += (text.empty() ? "" : " ") + std::to_string(count) + _localize(unitKey);
  };
  const auto unit = [&](int64_t count, const char* unitKey) {
    if (counted >= timeComponentsAmount) return;
    if (count > 0) write(count, unitKey);
    if (count > 0 || counted > 0) ++counted;
  };
  if (days > 0) {
    write(days, UnitKeys::DAY_SHORT);
    counted = 1;
  }
  unit(hours, UnitKeys::HOUR_SHORT);
  unit(minutes, UnitKeys::MINUTE_SHORT);
  unit(seconds, UnitKeys::SECOND_SHORT);
  if (text.empty() && showZeroTime) write(seconds, UnitKeys::SECOND_SHORT);
  return text;
}

std::string DurationText::ToExpeditionTimeString(TimeSpan span) const {
  return ToLocalizedTimeString(span, PartsOf(span).HoursOfDay == 0 ? 1 : 2, true);
}

std::string DurationText::ToLocalizedTimeStringDDHHMM(TimeSpan span) const {
  const auto [days, hours, minutes, seconds] = PartsOf(span);
  return Part(days, UnitKeys::DAY_SHORT, 1) + Part(hours, UnitKeys::HOUR_SHORT, 0) +
         Part(minutes, UnitKeys::MINUTE_SHORT, 0);
}

std::string DurationText::ToLocalizedTimeStringHHMMSS(TimeSpan span) const {
  const auto [days, hours, minutes, seconds] = PartsOf(span);
  return Part(hours, UnitKeys::HOURS_SHORT, 1) + Part(minutes, UnitKeys::MINUTES_SHORT, 0) +
         Part(seconds, UnitKeys::SECONDS_SHORT, 0);
}

std::string DurationText::ToLocalizedTimeStringDDHHMMLong(TimeSpan span) const {
  const auto [days, hours, minutes, seconds] = PartsOf(span);
  std::string text;
  const auto padded = [&](int64_t count, const char* unitKey, int least) {
    if (count >= least) text += (text.empty() ? "" : " ") + TwoDigits(count) + _localize(unitKey);
  };
  padded(days, UnitKeys::DAYS_SHORT, 1);
  padded(hours, UnitKeys::HOURS_SHORT, 0);
  padded(minutes, UnitKeys::MINUTES_SHORT, 0);
  return text;
}

std::string DurationText::ToTimeStringLocalized(TimeSpan span) const {
  const auto [days, hours, minutes, seconds] = PartsOf(span);
  if (days > 0)
    return Part(days, UnitKeys::DAY_SHORT, 1) + (hours > 0 ? " " : "") + Part(hours, UnitKeys::HOUR_SHORT, 1);
  if (hours > 0)
    return Part(hours, UnitKeys::HOUR_SHORT, 1) + (minutes > 0 ? " " : "") + Part(minutes, UnitKeys::MINUTE_SHORT, 1);
  return TwoDigits(minutes > 0 ? minutes : 0) + ":" + TwoDigits(seconds);
}

std::string DurationText::ToLocalizedTimeStringShort(TimeSpan span) const {
  const auto [days, hours, minutes, seconds] = PartsOf(span);
  // A count of one takes the unit's text for one where the language has one ("vor 1 Tag", "vor 6 Tagen").
  const auto unit = [&](int64_t count, const std::string& key) {
    if (count == 1)
      if (std::string one = _localize(key + ".one"); one != key + ".one") return Format("{0} {1}", count, one);
    return Format("{0} {1}", count, _localize(key));
  };
  if (days > 0) return unit(days, UnitKeys::DAYS_SHORT);
  if (hours > 0) return unit(hours, UnitKeys::HOURS_SHORT);
  return unit(minutes, UnitKeys::MINUTES_SHORT);
}

std::string DurationText::Part(int64_t count, const char* unitKey, int least) const {
  return count < least ? "" : std::to_string(count) + _localize(unitKey);
}

}  // namespace Tidewell
