/*
 * Converts moments to and from Unix time, calendar parts and text, with arithmetic that stops at
 * the ends of the calendar. The conversions go through the span since the Unix epoch, from which
 * std::chrono counts its days. Addition clamps the span first and the sum second; both terms are
 * then at most about 3.2e18 ticks, so their sum fits in 64 bits.
 */
#include "base/time/date_time.h"

#include <algorithm>
#include <chrono>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"

namespace Tidewell {
namespace {

constexpr TimeSpan WholeCalendar = DateTime::Max() - DateTime::Min();

TimeSpan WithinCalendar(TimeSpan span) { return std::clamp(span, -WholeCalendar, WholeCalendar); }

std::chrono::sys_days DayOf(DateTime moment) {
  // Rounds down, not towards zero: an hour before the epoch belongs to day -1, 31 December 1969,
  // and not to day 0.
  return std::chrono::sys_days(std::chrono::floor<Days>(moment - DateTime::UnixEpoch()));
}

}  // namespace

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  // The limit is applied while the value is still in seconds, because turning a huge count into
  // ticks multiplies it by ten million and would overflow.
  constexpr auto limit = std::chrono::floor<Seconds>(WholeCalendar);
  return UnixEpoch() + std::clamp(Seconds(seconds), -limit, limit);
}

DateTime DateTime::FromCalendar(const Calendar& calendar) {
  const auto within = [](int value, int lowest, int highest) { return value >= lowest && value <= highest; };
  const auto date = std::chrono::year(calendar.Year) / calendar.Month / calendar.Day;
  // The ranges are tested on the plain ints, since chrono's own year, month and day cannot hold
  // every int. ok() then refuses days that a month lacks, such as 30 February.
  if (!within(calendar.Year, 1, 9999) || !within(calendar.Month, 1, 12) || !within(calendar.Day, 1, 31) || !date.ok() ||
      !within(calendar.Hour, 0, 23) || !within(calendar.Minute, 0, 59) || !within(calendar.Second, 0, 59))
    throw FormatError("There is no such date.");
  return UnixEpoch() + (std::chrono::sys_days(date).time_since_epoch() + Hours(calendar.Hour) +
                        Minutes(calendar.Minute) + Seconds(calendar.Second) + Milliseconds(calendar.Millisecond));
}

DateTime DateTime::SystemNow() {
  return UnixEpoch() + std::chrono::floor<TimeSpan>(std::chrono::system_clock::now().time_since_epoch());
}

int64_t DateTime::UnixSeconds() const { return std::chrono::floor<Seconds>(*this - UnixEpoch()).count(); }

int64_t DateTime::UnixMilliseconds() const { return std::chrono::floor<Milliseconds>(*this - UnixEpoch()).count(); }

DateTime::Calendar DateTime::ToCalendar() const {
  const std::chrono::year_month_day date(DayOf(*this));
  const std::chrono::hh_mm_ss time(std::chrono::floor<Milliseconds>(*this - Date()));
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          static_cast<int>(time.subseconds().count())};
}

// The lowest date is itself a midnight, so whole days counted from it end at midnights, and the
// count is never negative.
DateTime DateTime::Date() const { return Min() + std::chrono::floor<Days>(*this - Min()); }

int DateTime::DayOfWeek() const { return static_cast<int>(std::chrono::weekday(DayOf(*this)).c_encoding()); }

std::string DateTime::ToText() const {
  const Calendar parts = ToCalendar();
  return Format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", parts.Year, parts.Month, parts.Day, parts.Hour, parts.Minute,
                parts.Second);
}

DateTime DateTime::operator+(TimeSpan span) const {
  return DateTime(std::clamp(_ticks + WithinCalendar(span).count(), Min()._ticks, Max()._ticks));
}

// Clamps before it negates, because the lowest 64-bit span has no positive counterpart.
DateTime DateTime::operator-(TimeSpan span) const { return *this + -WithinCalendar(span); }

}  // namespace Tidewell
