/*
 * Counts frames on each frame event with two separate counters: one gives the current rate over
 * short windows, the other feeds minute samples that end in a single message. OnInitialize starts
 * both, and OnRelease has to stop both, because the sampling runs detached.
 */
#include "game/services/device/fps_counter_module.h"

#include <numeric>

#include "engine/loop/time.h"
#include "game/core/application/application_utility.h"
#include "game/core/collections/lists.h"
#include "game/core/messages/device_messages.h"
#include "game/core/tasks/task_utility.h"

namespace Tidewell {
namespace {

constexpr size_t MAX_SAMPLES = 10;
constexpr Seconds SECONDS_IN_SAMPLE{60};
constexpr Milliseconds ShortFpsWindow{250};

}  // namespace

Task<> FpsCounterModule::OnInitialize() {
  _realTimeLastInterval = Time::RealTime();
  _eachFrame = ApplicationUtility::FrameEvent().Subscribe(this, &FpsCounterModule::OnUpdate);
  SampleMinutes().Forget();
  return {};
}

void FpsCounterModule::OnRelease() {
  _sampling.Cancel();
  _eachFrame.Reset();
}

void FpsCounterModule::OnUpdate() {
  ++_frames;
  ++_realTimeFrames;
  const TimeSpan window = Time::RealTime() - _realTimeLastInterval;
  // The rate is divided by the measured window, which is longer than 250 ms: 16 frames in 0.256 s
  // give 62.5.
  if (window <= ShortFpsWindow) return;
  _realTimeFps = static_cast<float>(std::exchange(_realTimeFrames, 0) / TotalSeconds(window));
  _realTimeLastInterval = Time::RealTime();
}

Task<> FpsCounterModule::SampleMinutes() {
  std::vector<float> rates;
  while (rates.size() <= MAX_SAMPLES) {
    // Once OnRelease cancels the token, the delay yields false and nothing is published.
    if (!co_await TaskUtility::CancellationDelay(SECONDS_IN_SAMPLE, _sampling.Token())) co_return;
    rates.push_back(static_cast<float>(std::exchange(_frames, 0) / TotalSeconds(SECONDS_IN_SAMPLE)));
  }
  const double mean = std::accumulate(rates.begin(), rates.end(), 0.0) / static_cast<double>(rates.size());
  // The casts drop the fraction, so 59.8 is published as 59.
  Message::Device::Fps::Publish(static_cast<int>(Median(rates)), static_cast<int>(mean));
}

}  // namespace Tidewell
