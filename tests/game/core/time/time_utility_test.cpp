#include "game/core/time/time_utility.h"

#include "game/core/time/duration_text.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using TimeUtilityTest = EngineTest;

TEST_F(TimeUtilityTest, ServerTimeAndDurations) {
  EXPECT_EQ(ToServerTime(DateTime::UnixEpoch() + 500ms), 0u);
  EXPECT_EQ(ToServerTime(DateTime::UnixEpoch() + 1500ms), 2u);
  EXPECT_THROW(ToServerTime(DateTime::UnixEpoch() - 1s), Error);
  EXPECT_EQ(TimeUtility::DecodeInterval("2w"), Days(14));
  EXPECT_EQ(TimeUtility::DecodeInterval("5s"), 0s);
  EXPECT_GT(TimeUtility::DecodeInterval("2147483647w"), Days(365 * 10'000));  // Saturates rather than wraps.
  EXPECT_EQ(TimeUtility::DecodeInterval("-3d"), -Days(3));
  EXPECT_EQ(TimeUtility::DecodeInterval("2147483648m"), 0s);

  const DurationText text([](const std::string& key) { return key.substr(0, 1); });
  EXPECT_EQ(text.ToLocalizedTimeString(Days(1) + 5min + 7s, 2), "1d 5m");
  EXPECT_EQ(text.ToLocalizedTimeString(20h + 7s, 2), "20h 7s");
  EXPECT_EQ(text.ToExpeditionTimeString(0s), "0s");
  EXPECT_EQ(text.ToLocalizedTimeStringDDHHMMLong(Days(1) + 5min), "01d 00h 05m");
  EXPECT_EQ(text.ToTimeStringLocalized(42s), "00:42");
  EXPECT_EQ(ToTimeStringHMMSS(26h + 3min + 4s), "02:03:04");
}

}  // namespace Tidewell
