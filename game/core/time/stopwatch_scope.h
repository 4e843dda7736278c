#pragma once

#include <functional>

#include "base/time/time_span.h"

namespace Tidewell {

// Times a block on the machine's real clock, and reports the seconds at every Stop and at the end of the block.
class StopwatchScope {
public:
  explicit StopwatchScope(bool start = true, std::function<void(float)> onStop = {});
  StopwatchScope(const StopwatchScope&) = delete;
  StopwatchScope& operator=(const StopwatchScope&) = delete;
  ~StopwatchScope();

  void Start();
  void Stop();
  void Reset();

  int64_t ElapsedMilliseconds() const;
  float ElapsedSeconds() const { return static_cast<float>(ElapsedMilliseconds()) / 1000; }

private:
  using Clock = std::chrono::steady_clock;

  Clock::duration Elapsed() const;

  std::function<void(float)> _onStop;
  Clock::duration _elapsedBefore{};
  Clock::time_point _startedAt;
  bool _isRunning = false;
};

}  // namespace Tidewell
