/*
 * Sorts frame times for their tail values, and takes a local server's inline answers out of an
 * iteration's manual time.
 */
#include "bench/frame_times.h"

#include <algorithm>

#include "app/local_server_transport.h"

namespace Tidewell {

void FrameTimes::Report(benchmark::State& state) {
  if (_frames.empty()) return;
  // Must come first: `P99` sorts the frames, which makes `back` the slowest.
  state.counters["p99_us"] = P99();
  state.counters["max_us"] = _frames.back();
}

double FrameTimes::P99() {
  std::ranges::sort(_frames);
  // For 200 frames this is index 198; for a single frame, index 0.
  return _frames.at(_frames.size() * 99 / 100);
}

void TimeWithoutAnswers::Begin() {
  _begin = std::chrono::steady_clock::now();
  _answeredBefore = _server.InlineAnswerTime();
}

double TimeWithoutAnswers::End(benchmark::State& state, std::chrono::duration<double> alsoLeftOut) {
  _answering = _server.InlineAnswerTime() - _answeredBefore;
  const std::chrono::duration<double> time = std::chrono::steady_clock::now() - _begin - _answering - alsoLeftOut;
  state.SetIterationTime(time.count());
  return time.count() * 1e6;
}

}  // namespace Tidewell
