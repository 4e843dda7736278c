#pragma once

#include <compare>
#include <string>

#include "base/time/time_span.h"

namespace Tidewell {

// A moment in UTC, in ticks of 100 ns from the year 1 to the end of 9999. The default is the lowest date, which is
// not 1970. Arithmetic stops at either end.
class DateTime {
public:
  struct Calendar {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
  };

  constexpr DateTime() = default;

  static constexpr DateTime Min() { return {}; }
  static constexpr DateTime UnixEpoch() { return DateTime(621'355'968'000'000'000); }
  static constexpr DateTime Max() { return DateTime(3'155'378'975'999'999'999); }

  static DateTime FromTicks(int64_t ticks) { return Min() + TimeSpan(ticks); }
  static DateTime FromUnixSeconds(int64_t seconds);
  static DateTime FromCalendar(const Calendar& calendar);  // A date that does not exist is a FormatError.

  // The machine's own clock, for hosts and the stand-alone server. The game asks the engine, whose clock may be
  // virtual.
  static DateTime SystemNow();

  constexpr int64_t Ticks() const { return _ticks; }
  int64_t UnixSeconds() const;  // Rounded down.
  int64_t UnixMilliseconds() const;
  Calendar ToCalendar() const;
  DateTime Date() const;       // The midnight before.
  int DayOfWeek() const;       // 0 is Sunday.
  std::string ToText() const;  // 2026-01-31T08:05:00Z

  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const;
  DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
  constexpr TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
  constexpr auto operator<=>(const DateTime&) const = default;

private:
  constexpr explicit DateTime(int64_t ticks) : _ticks(ticks) {}

  int64_t _ticks = 0;
};

}  // namespace Tidewell
