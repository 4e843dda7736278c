#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace Tidewell {

class LocalServerTransport;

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
  // The 99th-percentile frame; at least one frame must have run.
  double P99();

private:
  std::vector<double> _frames;
  std::chrono::steady_clock::time_point _begin;
};

// One iteration's time without what the local server took to answer inline: a remote server answers on its own
// machine, while the frame goes on. For benchmarks that use manual time.
class TimeWithoutAnswers {
public:
  explicit TimeWithoutAnswers(const LocalServerTransport& server) : _server(server) {}

  void Begin();
  // Sets the iteration's time, from `Begin` on, less the server's answers and `alsoLeftOut`; yields it in microseconds.
  double End(benchmark::State& state, std::chrono::duration<double> alsoLeftOut = {});
  // What the server's answers of the last iteration took, in microseconds.
  double AnsweringUs() const { return _answering.count() * 1e6; }

private:
  const LocalServerTransport& _server;
  std::chrono::steady_clock::time_point _begin;
  std::chrono::nanoseconds _answeredBefore{};
  std::chrono::duration<double> _answering{};
};

}  // namespace Tidewell
