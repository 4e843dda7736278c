#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace Tidewell {

// The time of each frame of a benchmark's loop, for the slowest frames beside the mean: work that falls on the same
// frame shows there and not in the mean.
class FrameTimes {
public:
  explicit FrameTimes(const benchmark::State& state) { _frames.reserve(state.max_iterations); }

  // Around the work of one frame; or `Add` for a time that the benchmark works out itself.
  void Begin() { _begin = std::chrono::steady_clock::now(); }
  void End() { Add(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - _begin).count()); }
  void Add(double microseconds) { _frames.push_back(microseconds); }
  size_t Count() const { return _frames.size(); }

  // The counters "p99_us", the 99th-percentile frame, and "max_us", the slowest; none when no frame ran.
  void Report(benchmark::State& state);

private:
  std::vector<double> _frames;
  std::chrono::steady_clock::time_point _begin;
};

}  // namespace Tidewell
