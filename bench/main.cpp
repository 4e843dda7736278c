#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "content_folder.h"
#include "limits.h"

namespace {

// The content folder given with `--content DIR`, which is taken out of the arguments; otherwise the checkout's, two
// folders above the program (build/bin/), or the one in the working folder.
std::optional<std::filesystem::path> FindContentFolder(int& argc, char** argv) {
  std::optional<std::filesystem::path> given;
  int kept = 1;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--content" && index + 1 < argc) {
      given = argv[++index];
    } else if (argument.starts_with("--content=")) {
      given = argument.substr(10);
    } else {
      argv[kept++] = argv[index];
    }
  }
  argc = kept;
  std::error_code error;
  if (given) return std::filesystem::is_directory(*given, error) ? given : std::nullopt;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  for (const auto& candidate : {program.parent_path().parent_path().parent_path() / "content",
                                std::filesystem::current_path(error) / "content"})
    if (std::filesystem::is_directory(candidate, error)) return candidate;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // A loop that frees all it took would give the heap back to the system every round, and measure page faults.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);

  const auto content = FindContentFolder(argc, argv);
  if (!content) {
    std::fputs("tidewell-bench: no content folder, neither beside the program nor here; give one with --content DIR\n",
               stderr);
    return 2;
  }
  SetContentFolder(content->string());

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
