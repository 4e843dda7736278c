#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/prctl.h>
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
#include "process_runs.h"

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

// Whether the command line asks only for the list of the benchmarks.
bool ListsOnly(int argc, char** argv) {
  bool lists = false;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--benchmark_list_tests") lists = true;
    if (argument.starts_with("--benchmark_list_tests=")) {
      const std::string_view value = argument.substr(23);
      lists = !(value == "false" || value == "0" || value == "no" || value == "off");
    }
  }
  return lists;
}

// The library's usual display, without the machine's description, which the bench that started this run has shown.
class RunDisplay : public benchmark::ConsoleReporter {
public:
  RunDisplay() : ConsoleReporter(OO_Tabular) {}
  bool ReportContext(const Context& context) override {
    name_field_width_ = context.name_field_width;
    return true;
  }
};

// Runs what the arguments pick in this one process, and judges the limits when it counts instructions.
int RunHere(std::vector<char*> arguments, std::optional<LimitsReporter> reporter) {
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  RunDisplay display;
  benchmark::BenchmarkReporter* shown = nullptr;
  if (reporter)
    shown = &*reporter;
  else if (IsOneRun())
    shown = &display;
  benchmark::RunSpecifiedBenchmarks(shown);
  benchmark::Shutdown();
  return !reporter || reporter->PrintLimits() ? 0 : 1;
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
    // Counted instructions hardly vary from one run to the next, nor with what ran before in the process: each
    // benchmark runs once, all in this one. What the command line says comes later, so it wins.
    std::string filter = "--benchmark_filter=" + FilterFor(*instructions);
    std::vector<char*> arguments{argv[0], filter.data()};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    return RunHere(std::move(arguments), LimitsReporter(true));
  }
  // The bench starts its runs through /proc/self/exe; they go by its name, not "exe".
  if (IsOneRun()) prctl(PR_SET_NAME, "tidewell-bench");
  if (IsOneRun() || ListsOnly(argc, argv)) return RunHere({argv, argv + argc}, std::nullopt);
  return RunEachInAProcessOfItsOwn(std::filesystem::absolute(*content), argc, argv);
}
