#pragma once

#include <functional>
#include <string>

#include "base/time/time_span.h"

namespace Tidewell {

// "02:03:04", or "03:04" in the first hour. Days are dropped.
std::string ToTimeStringHMMSS(TimeSpan span, bool hoursIsOptional = true);

// Durations with unit words, in whole units that are never rounded up. The examples are for English.
class DurationText {
public:
  using Localize = std::function<std::string(const std::string& key)>;

  explicit DurationText(Localize localize) : _localize(std::move(localize)) {}

  // "1d 5h", "22h": at most that many units from the largest one written, which takes its place whatever the count (the
  // days are always there); a zero unit below it is left out but counts.
  std::string ToLocalizedTimeString(TimeSpan span, int timeComponentsAmount, bool showZeroTime = false) const;
  std::string ToExpeditionTimeString(TimeSpan span) const;
  std::string ToLocalizedTimeStringDDHHMM(TimeSpan span) const;      // "1d0h5m"
  std::string ToLocalizedTimeStringHHMMSS(TimeSpan span) const;      // "2h5m7s", without days
  std::string ToLocalizedTimeStringDDHHMMLong(TimeSpan span) const;  // "01d 00h 05m"
  std::string ToTimeStringLocalized(TimeSpan span) const;            // "1d 2h", "2h 5m", "05:07"
  // "2 h": the largest unit's count, a blank and its text of the second set, or that text's `.one` form for a count of
  // one.
  std::string ToLocalizedTimeStringShort(TimeSpan span) const;

private:
  // Empty for a count below `least`.
  std::string Part(int64_t count, const char* unitKey, int least) const;

  Localize _localize;
};

}  // namespace Tidewell
