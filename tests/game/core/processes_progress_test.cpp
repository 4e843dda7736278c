/*
 * Checks how a loading progress combines the reports of weighted reporters into one fraction and
 * their downloaded bytes into one sum. Reporters are registered first, or join with their first
 * report, and each change is announced through an event.
 */
#include "game/core/processes/processes_progress.h"

#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

struct Share final : ProgressReporter {
  explicit Share(int weight) : Weighs(weight) {}
  int Weight() const override { return Weighs; }

  int Weighs;
};

using ProcessesProgressTest = EngineTest;

TEST_F(ProcessesProgressTest, ALoadingProgressWeighsItsSharesAndReachesItsEndsWithinATolerance) {
  const auto progress = New<ProcessesProgress>();
  // A value outside 0 to 1 marks that no event has arrived. The loop sets it again before each
  // report, so a missing event cannot pass on an older value.
  float shown = -1;
  const Subscription watching = progress->ProgressValueChangedEvent.Subscribe([&](float value) { shown = value; });
  const auto light = New<Share>(1);
  const auto heavy = New<Share>(3);
  const auto late = New<Share>(1);
  progress->RegisterProgressReporter(*light);
  progress->RegisterProgressReporter(*heavy);
  EXPECT_THROW(progress->RegisterProgressReporter(*light), Error);

  // The rows build on each other. With weights 1 and 3, a finished light share gives 1/4 = 0.25,
  // and heavy at 0.5 gives (1 + 1.5)/4 = 0.625. The late share adds its weight to both sides: (1 +
  // 1.5 + 0.5)/5 = 0.6.
  const struct {
    const Share& Reporter;
    float Reported;
    float Shown;
  } reports[] = {
      {*light, 0.0005f, 0},                         // Too little to count.
      {*light, 1, 0.25f},                           // Every share's weight counts, those with nothing yet too.
      {*heavy, 0.9995f, 1},                         // Within the tolerance of the end.
      {*heavy, -2, 0},                              // Below nothing.
      {*heavy, 2, 1},                               // Beyond the end.
      {*heavy, 0.5f, 0.625f}, {*late, 0.5f, 0.6f},  // A reporter never registered joins with its report.
  };
  for (const auto& report : reports) {
    shown = -1;
    progress->Report(report.Reporter, report.Reported);
    EXPECT_FLOAT_EQ(shown, report.Shown) << report.Reported;
  }

  int64_t downloaded = 0;
  const Subscription counting =
      progress->DownloadedSizeChangedEvent.Subscribe([&](int64_t bytes) { downloaded = bytes; });
  // The int64_t type selects the overload for bytes instead of the one for fractions. A reporter's
  // latest size replaces its earlier one: 30 + 50 = 80, not 180.
  progress->Report(*light, int64_t{100});
  progress->Report(*heavy, int64_t{50});
  progress->Report(*light, int64_t{30});
  EXPECT_EQ(downloaded, 80);
}

}  // namespace
}  // namespace Tidewell
