#include <benchmark/benchmark.h>
#include <malloc.h>

#include "limits.h"

int main(int argc, char** argv) {
  // A loop that frees all it took would give the heap back to the system every round, and measure page faults.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  LimitsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.PrintLimits() ? 0 : 1;
}
