#pragma once

#include <filesystem>

// A benchmark's figures should not depend on what ran before it in the same process: a big town leaves the heap
// scattered, and whatever the allocator hands out of it later lands far apart in memory. So the bench runs each
// repetition of each benchmark in a process of its own, started from this program with a filter for that benchmark,
// and reads the figures back from the JSON that the run writes. The runs follow one another, never side by side, in
// a shuffled order across all benchmarks.

// Runs those that the command line picks (its `--benchmark_filter`, by default all) that way, each as many times as
// `--benchmark_repetitions` says (five unless it is given) or as the benchmark itself asks, and prints one line for
// each benchmark with the medians of its runs, then the limits. Answers the exit status: 1 when a run failed or a limit
// does not hold.
int RunEachInAProcessOfItsOwn(const std::filesystem::path& content, int argc, char** argv);

// Whether this process is one of those runs: it runs each benchmark that it is given once and judges no limit. The
// bench started with TIDEWELL_BENCH_ONE_RUN set in its environment is one; asked as the benchmarks are registered.
bool IsOneRun();
