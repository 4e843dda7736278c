#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "limits.h"

int main(int argc, char** argv) {
  // A loop that frees all it took would give the heap back to the system every round, and measure page faults.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);

  // The limits compare benchmarks that run minutes apart on a machine that others share: unless asked otherwise,
  // each runs five times, in a shuffled order, and is judged by its median. What the command line says comes later,
  // so it wins.
  std::vector<char*> arguments{argv[0]};
  char repetitions[] = "--benchmark_repetitions=5";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_display_aggregates_only=true";
  arguments.insert(arguments.end(), {repetitions, interleaving, aggregates});
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);

  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  LimitsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.PrintLimits() ? 0 : 1;
}
