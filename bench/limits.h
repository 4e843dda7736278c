#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

// What the runs of one benchmark measured: its time in seconds (or, under callgrind, nothing of use) and each of its
// counters, one value for each run.
struct BenchFigures {
  std::vector<double> Seconds;
  std::map<std::string, std::vector<double>> Counters;
};

// The figures of the benchmarks that ran, by the name each was given and its arguments ("Frame/5000", "Clouds/16/16").
using BenchResults = std::map<std::string, BenchFigures>;

// Prints each limit whose benchmarks ran, judged on the medians of their runs, and answers whether all of them hold.
// Every run has had a process of its own, so that a process's peak memory is that of its benchmark alone. With
// `instructions`, in a run under callgrind, the limits on times are checked on the instructions per iteration instead,
// and the others not at all.
bool PrintLimits(const BenchResults& results, bool instructions);

// Passes every run on to the usual display and keeps each benchmark's times and counters, for the limits at the end
// of a run in this one process: the counting of instructions.
class LimitsReporter : public benchmark::BenchmarkReporter {
public:
  explicit LimitsReporter(bool instructions);

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

  bool PrintLimits() const { return ::PrintLimits(_results, _instructions); }

private:
  std::unique_ptr<benchmark::BenchmarkReporter> _display;
  BenchResults _results;
  bool _instructions;
};
