/*
 * Writes a game time to a folder and reads it back as a shift from the system clock, which is zero
 * without a file and an error for an unreadable one.
 */
#include "engine/host/kept_clock.h"

#include <gtest/gtest.h>

#include "base/bytes/files.h"
#include "base/diagnostics/errors.h"

namespace Tidewell {
namespace {

TEST(KeptClockTest, TheWindowOpensAKeptFarmAtTheTimeItWasLeft) {
  const TemporaryFolder data;
  EXPECT_EQ(KeptClock::Read(data.Path()), TimeSpan{});

  const DateTime left = DateTime::FromCalendar({.Year = 2026, .Month = 6, .Day = 3, .Hour = 17});
  KeptClock::Write(data.Path(), left);
  const TimeSpan shift = KeptClock::Read(data.Path());
  // Both clocks run on between the calls, hence the tolerance.
  EXPECT_LT(std::chrono::abs(DateTime::SystemNow() + shift - left), std::chrono::seconds(5));

  WriteFileAtomically(data.Path() + "/" + KeptClock::FileName, "{\"gameTime\": \"soon\"}");
  EXPECT_THROW(KeptClock::Read(data.Path()), FormatError);
}

}  // namespace
}  // namespace Tidewell
