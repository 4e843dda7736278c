#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// Passes every run on to the usual display, and keeps each benchmark's times and counters, so that the limits that
// the figures must keep against one another can be checked at the end of the run. With `instructions`, in a run under
// callgrind, the limits on times are checked on the instructions per iteration instead, and the others not at all.
class LimitsReporter : public benchmark::BenchmarkReporter {
public:
  explicit LimitsReporter(bool instructions);

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

  // Prints each limit whose benchmarks ran, and answers whether all of them hold.
  bool PrintLimits() const;

private:
  struct Samples {
    std::vector<double> Seconds;
    std::map<std::string, std::vector<double>> Counters;
  };

  // The median of a benchmark's repetitions: its time in seconds, or one of its counters; or nothing, if it did
  // not run.
  [[nodiscard]] const Samples* Find(const std::string& name) const;

  std::unique_ptr<benchmark::BenchmarkReporter> _display;
  std::map<std::string, Samples> _samples;
  std::map<std::string, Samples> _medians;
  bool _instructions;
};
