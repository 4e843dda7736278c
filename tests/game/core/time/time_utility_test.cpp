/*
 * Holds conversions of moments and spans to server seconds, of interval codes to spans, and of
 * spans to display text. The display cases share one DurationText whose lookup returns just the
 * first letter of a key, so the expected strings show bare unit letters and need no translation.
 */
#include "game/core/time/time_utility.h"

#include "game/core/time/duration_text.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using TimeUtilityTest = EngineTest;

TEST_F(TimeUtilityTest, ServerTimeAndDurations) {
  // An exact half goes to the even second: 0.5 becomes 0, but 1.5 becomes 2.
  EXPECT_EQ(ToServerTime(DateTime::UnixEpoch() + 500ms), 0u);
  EXPECT_EQ(ToServerTime(DateTime::UnixEpoch() + 1500ms), 2u);
  EXPECT_THROW(ToServerTime(DateTime::UnixEpoch() - 1s), Error);
  EXPECT_EQ(TimeUtility::DecodeInterval("2w"), Days(14));
  EXPECT_EQ(TimeUtility::DecodeInterval("5s"), 0s);
  EXPECT_GT(TimeUtility::DecodeInterval("2147483647w"), Days(365 * 10'000));  // Saturates rather than wraps.
  EXPECT_EQ(TimeUtility::DecodeInterval("-3d"), -Days(3));
  // One above the largest 32-bit signed number, so it yields zero, while 2147483647 above still
  // counts.
  EXPECT_EQ(TimeUtility::DecodeInterval("2147483648m"), 0s);

  const DurationText text([](const std::string& key) { return key.substr(0, 1); });
  // A zero unit is left out, and a smaller one never stands beside a larger one across it within the count.
  const struct {
    TimeSpan Span;
    // Counts unit places from the largest unit present, empty ones included: for 1d 0h 5m 7s, 2
    // covers days and hours and gives "1d", 3 reaches the minutes. A count of 0 still shows the
    // largest unit.
    int Components;
    bool ShowZero;
    std::string Text;
  } cases[] = {
      {Days(1) + 5min + 7s, 2, false, "1d"},
      {Days(1) + 5min + 7s, 3, false, "1d 5m"},
      {22h + 41s, 2, false, "22h"},
      {22h + 1min + 41s, 2, false, "22h 1m"},
      {22h + 41s, 3, false, "22h 41s"},
      {5min + 7s, 2, false, "5m 7s"},
      {5min, 2, false, "5m"},
      {Days(2) + 3h + 4min, 2, false, "2d 3h"},
      {Days(2) + 3h, 0, false, "2d"},
      {0s, 2, false, ""},
      {0s, 2, true, "0s"},
      {41s, 1, false, "41s"},
  };
  for (const auto& [span, components, showZero, expected] : cases)
    EXPECT_EQ(text.ToLocalizedTimeString(span, components, showZero), expected) << expected;
  EXPECT_EQ(text.ToExpeditionTimeString(0s), "0s");
  EXPECT_EQ(text.ToExpeditionTimeString(3h + 41s), "3h");
  EXPECT_EQ(text.ToExpeditionTimeString(Days(1) + 41s), "1d");
  EXPECT_EQ(text.ToLocalizedTimeStringDDHHMMLong(Days(1) + 5min), "01d 00h 05m");
  EXPECT_EQ(text.ToTimeStringLocalized(42s), "00:42");
  // Whole days drop out of the hours: 26 hours show as 02.
  EXPECT_EQ(ToTimeStringHMMSS(26h + 3min + 4s), "02:03:04");
}

}  // namespace Tidewell
