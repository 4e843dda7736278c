#include "measured.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "process_runs.h"

namespace {

struct Counting {
  std::string DumpFile;
  int Dumps = 0;
  // Callgrind only toggles its collection; a benchmark that gives up in the middle of its loop leaves it on.
  bool Collecting = false;
};

Counting& Instructions() {
  static Counting counting;
  return counting;
}

// The instructions of a dump: its line "summary: N".
double ReadDump(const std::string& file) {
  std::ifstream dump(file);
  for (std::string line; std::getline(dump, line);) {
    constexpr std::string_view Summary = "summary: ";
    if (line.starts_with(Summary)) return std::stod(line.substr(Summary.size()));
  }
  throw std::runtime_error("callgrind wrote no dump " + file);
}

void Collect(bool on) {
  Counting& counting = Instructions();
  if (!counting.DumpFile.empty() && counting.Collecting != on) {
    CALLGRIND_TOGGLE_COLLECT;
    counting.Collecting = on;
  }
}

}  // namespace

void CountInstructions(std::string dumpFile) { Instructions().DumpFile = std::move(dumpFile); }

bool CountsInstructions() { return !Instructions().DumpFile.empty(); }

int Repeats(int timed) { return std::getenv("TIDEWELL_CALLGRIND_OUT") || IsOneRun() ? 1 : timed; }

void PauseMeasuring(benchmark::State& state) {
  state.PauseTiming();
  Collect(false);
}

void ResumeMeasuring(benchmark::State& state) {
  Collect(true);
  state.ResumeTiming();
}

// Callgrind runs with its instrumentation off, and so the set-up before a loop and whatever follows it run many times
// faster than they would under its simulation.
void Measured::StartCounting() {
  CALLGRIND_START_INSTRUMENTATION;
  CALLGRIND_ZERO_STATS;
  Collect(true);
}

void Measured::Iterator::StopCounting(benchmark::State& state) {
  Collect(false);
  CALLGRIND_DUMP_STATS;
  CALLGRIND_STOP_INSTRUMENTATION;
  Counting& counting = Instructions();
  const double instructions = ReadDump(counting.DumpFile + "." + std::to_string(++counting.Dumps));
  if (state.iterations() > 0) state.counters["instructions"] = instructions / static_cast<double>(state.iterations());
}
