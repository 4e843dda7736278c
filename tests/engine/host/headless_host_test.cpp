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
  host.RunFor(5h, 1min);
  EXPECT_TRUE(wait.IsDone());
  EXPECT_FALSE(host.RunUntil([] { return false; }, 1s));

  SaveScreenshot(data.Path() + "/shots/empty.png");
  EXPECT_TRUE(ReadFile(data.Path() + "/shots/empty.png").value().starts_with("\x89PNG"));
}

}  // namespace
}  // namespace Tidewell
