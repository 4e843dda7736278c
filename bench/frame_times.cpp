#include "bench/frame_times.h"

#include <algorithm>

namespace Tidewell {

void FrameTimes::Report(benchmark::State& state) {
  if (_frames.empty()) return;
  std::ranges::sort(_frames);
  state.counters["p99_us"] = _frames.at(_frames.size() * 99 / 100);
  state.counters["max_us"] = _frames.back();
}

}  // namespace Tidewell
