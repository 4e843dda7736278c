/*
 * Runs a HeadlessHost on virtual time, so that hours of waiting pass within a short test. The
 * cases cover how long quitting may be held up, how a run ends by time or by condition, and how
 * LongWaitFrame lengthens frames in the middle of a long wait.
 */
#include "engine/host/headless_host.h"

#include <gtest/gtest.h>

#include "base/bytes/files.h"
#include "engine/host/exit_delay.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/render/frame.h"

namespace Tidewell {
namespace {

TEST(HeadlessHostTest, ExitWaitsForPendingWorkButNotForLong) {
  // Work of 1 s is waited for in full, work of 1 h is cut off after 3 s.
  const std::pair<TimeSpan, TimeSpan> cases[] = {{1s, 1s}, {1h, 3s}};
  for (const auto& [work, expected] : cases) {
    const TemporaryFolder data;
    HeadlessHost host({.DataFolder = data.Path()});
    const auto quitting = Loop::OnQuit().Subscribe([&] { DelayExitFor(DelayRealTime(work)); });
    host.Quit();
    EXPECT_GE(Time::RealTime(), expected);
    EXPECT_LT(Time::RealTime(), expected + 50ms);
  }
}

TEST(HeadlessHostTest, HoursPassAndAScreenshotNeedsNoWindow) {
  const TemporaryFolder data;
  HeadlessHost host({.DataFolder = data.Path(), .ScreenSize = {64, 48}});
  const Task<> wait = DelayRealTime(5h);
  host.RunFor(5h);
  EXPECT_TRUE(wait.IsDone());
  // The condition never holds, so the run stops at its limit of 1 s and answers false.
  EXPECT_FALSE(host.RunUntil([] { return false; }, 1s));

  SaveScreenshot(data.Path() + "/shots/empty.png");
  EXPECT_TRUE(ReadFile(data.Path() + "/shots/empty.png").value().starts_with("\x89PNG"));
}

// A day passes in a few thousand frames, with the usual ones for a minute at either end.
TEST(HeadlessHostTest, ALongWaitTakesLongerFramesAwayFromItsEnds) {
  const TimeSpan frame = HeadlessHost::FrameLength;
  // The nearer end decides: 24 h in with 30 s left still takes the usual frame.
  const std::tuple<TimeSpan, TimeSpan, TimeSpan> cases[] = {{0s, 24h, frame}, {1min, 24h, frame}, {11min, 24h, 30s},
                                                            {5h, 5h, 1min},   {24h, 30s, frame},  {24h, 0s, frame}};
  for (const auto& [elapsed, left, expected] : cases)
    EXPECT_EQ(LongWaitFrame(elapsed, left), expected)
        << TotalSeconds(elapsed) << " s in, " << TotalSeconds(left) << " s left";

  const TemporaryFolder data;
  HeadlessHost host({.DataFolder = data.Path()});
  const Task<> halfway = DelayRealTime(12h);
  const Task<> lastSecond = DelayRealTime(24h - 1s);
  host.RunFor(24h);
  EXPECT_TRUE(halfway.IsDone() && lastSecond.IsDone());
  // Frames of 1 min alone would make 1,440; the rest is room for the shorter ones.
  EXPECT_LT(Time::FrameCount(), 10'000);
  EXPECT_GE(Time::RealTime(), 24h);
  EXPECT_LT(Time::RealTime(), 24h + frame);
}

}  // namespace
}  // namespace Tidewell
