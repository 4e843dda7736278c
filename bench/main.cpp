#include <benchmark/benchmark.h>
#include <malloc.h>
#include <valgrind/valgrind.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content_folder.h"
#include "limits.h"
#include "measured.h"

namespace {

// A content folder is known by the pack's description at its root.
bool IsContentFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_regular_file(folder / "pack.json", error);
}

// The content folder given with `--content DIR`, which is taken out of the arguments; otherwise the checkout's, two
// folders above the program (build/bin/), or the one in the working folder. When there is none, `problem` says why.
std::optional<std::filesystem::path> FindContentFolder(int& argc, char** argv, std::string& problem) {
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
  if (given) {
    if (IsContentFolder(*given)) return given;
    problem = given->string() + " is no content folder: it has no pack.json";
    return std::nullopt;
  }
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  for (const auto& candidate : {program.parent_path().parent_path().parent_path() / "content",
                                std::filesystem::current_path(error) / "content"})
    if (IsContentFolder(candidate)) return candidate;
  problem = "no content folder, neither beside the program nor here; give one with --content DIR";
  return std::nullopt;
}

// `--instructions NAME...`, taken out of the arguments: the names of the benchmarks whose instructions are counted,
// or nothing when the run times them.
std::optional<std::vector<std::string>> InstructionsAskedFor(int& argc, char** argv) {
  std::optional<std::vector<std::string>> names;
  int kept = 1;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--instructions") {
      names.emplace();
      while (index + 1 < argc && !std::string_view(argv[index + 1]).starts_with("--")) names->push_back(argv[++index]);
    } else {
      argv[kept++] = argv[index];
    }
  }
  argc = kept;
  return names;
}

// The runs of the named benchmarks, whatever their arguments and however they are run ("Clouds/16/16",
// "Frame/5000/iterations:3000", "ExpeditionFrame/Walking/iterations:3000/manual_time"), and no other.
std::string FilterFor(const std::vector<std::string>& names) {
  std::string alternatives;
  for (const std::string& name : names) {
    if (!alternatives.empty()) alternatives += '|';
    for (const char c : name) {
      if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) alternatives += '\\';
      alternatives += c;
    }
  }
  return "^(" + alternatives + ")(/[0-9]+)?(/[a-z_]+(:[0-9.]+)?)*$";
}

}  // namespace

int main(int argc, char** argv) {
  // A loop that frees all it took would give the heap back to the system every round, and measure page faults.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);

  std::string problem;
  const auto content = FindContentFolder(argc, argv, problem);
  if (!content) {
    std::fprintf(stderr, "tidewell-bench: %s\n", problem.c_str());
    return 2;
  }
  SetContentFolder(content->string());

  const auto instructions = InstructionsAskedFor(argc, argv);
  std::string filter;
  if (instructions) {
    // callgrind is told to write its dumps to the file that `./dev bench --instructions` names here.
    const char* dumpFile = std::getenv("TIDEWELL_CALLGRIND_OUT");
    if (!RUNNING_ON_VALGRIND || !dumpFile) {
      std::fputs("tidewell-bench: --instructions counts under callgrind: run ./dev bench --instructions NAME...\n",
                 stderr);
      return 2;
    }
    if (instructions->empty()) {
      std::fputs("tidewell-bench: --instructions wants the names of the benchmarks to count\n", stderr);
      return 2;
    }
    CountInstructions(dumpFile);
    filter = "--benchmark_filter=" + FilterFor(*instructions);
  }

  // The limits compare benchmarks that run minutes apart on a machine that others share: unless asked otherwise,
  // each runs five times, in a shuffled order, and is judged by its median. Counted instructions hardly vary from
  // one run to the next: each runs once. What the command line says comes later, so it wins.
  std::vector<char*> arguments{argv[0]};
  char repetitions[] = "--benchmark_repetitions=5";
  char interleaving[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_display_aggregates_only=true";
  if (instructions)
    arguments.push_back(filter.data());
  else
    arguments.insert(arguments.end(), {repetitions, interleaving, aggregates});
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);

  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  LimitsReporter reporter(instructions.has_value());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return reporter.PrintLimits() ? 0 : 1;
}
