#include "process_runs.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes/files.h"
#include "base/json/json.h"
#include "limits.h"

extern char** environ;

namespace {

using Tidewell::Json;

constexpr const char* OneRunVariable = "TIDEWELL_BENCH_ONE_RUN";

// The value of `--NAME=VALUE`, or "" for a bare `--NAME`; nothing when the argument is another.
std::optional<std::string_view> FlagValue(std::string_view argument, std::string_view name) {
  if (!argument.starts_with("--") || !argument.substr(2).starts_with(name)) return std::nullopt;
  const std::string_view rest = argument.substr(2 + name.size());
  if (rest.empty()) return rest;
  if (rest.front() != '=') return std::nullopt;
  return rest.substr(1);
}

// As the library reads a yes or no: a bare flag is yes.
bool IsYes(std::string_view value) {
  std::string lower(value);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return !(lower == "0" || lower == "f" || lower == "n" || lower == "false" || lower == "no" || lower == "off");
}

// What the bench reads of the command line itself; whatever else the library knows goes to each run as it stands.
struct RunOptions {
  int Repetitions = 5;
  bool Interleaved = true;
  std::string OutFile;
  // For the list of the benchmarks that the filter picks, where the library checks them all.
  std::vector<std::string> Listing;
  std::vector<std::string> Passed;
};

std::optional<RunOptions> ReadOptions(int argc, char** argv) {
  RunOptions options;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    options.Listing.emplace_back(argument);
    if (const auto value = FlagValue(argument, "benchmark_repetitions")) {
      const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), options.Repetitions);
      if (error != std::errc() || end != value->data() + value->size() || options.Repetitions < 1) {
        std::fprintf(stderr, "tidewell-bench: %s wants a number of runs, at least 1\n", argv[index]);
        return std::nullopt;
      }
    } else if (const auto interleaved = FlagValue(argument, "benchmark_enable_random_interleaving")) {
      options.Interleaved = IsYes(*interleaved);
    } else if (const auto out = FlagValue(argument, "benchmark_out")) {
      options.OutFile = *out;
      options.Listing.pop_back();
    } else if (const auto format = FlagValue(argument, "benchmark_out_format")) {
      if (*format != "json") {
        std::fputs("tidewell-bench: the runs are collected as JSON: --benchmark_out_format=json\n", stderr);
        return std::nullopt;
      }
      options.Listing.pop_back();
    } else if (!FlagValue(argument, "benchmark_filter") && !FlagValue(argument, "benchmark_format") &&
               !FlagValue(argument, "benchmark_display_aggregates_only") &&
               !FlagValue(argument, "benchmark_report_aggregates_only") && !FlagValue(argument, "benchmark_color") &&
               !FlagValue(argument, "benchmark_counters_tabular")) {
      // The filter picks the runs here, and the display is the bench's own; each run is told the rest.
      options.Passed.emplace_back(argument);
    }
  }
  return options;
}

// The full names of the benchmarks that the filter picks, as the library lists them
// ("Start/5000/iterations:1/repeats:9"); nothing when the command line holds what the library does not know.
std::optional<std::vector<std::string>> ListBenchmarks(const char* program, const std::vector<std::string>& listing) {
  // The library keeps the program's name for its reports.
  static std::vector<std::string> texts;
  texts = {program};
  texts.insert(texts.end(), listing.begin(), listing.end());
  texts.emplace_back("--benchmark_list_tests=true");
  std::vector<char*> arguments;
  for (std::string& text : texts) arguments.push_back(text.data());
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return std::nullopt;

  std::ostringstream listed;
  const std::unique_ptr<benchmark::BenchmarkReporter> display(benchmark::CreateDefaultDisplayReporter());
  display->SetOutputStream(&listed);
  benchmark::RunSpecifiedBenchmarks(display.get());
  std::vector<std::string> names;
  std::istringstream lines(listed.str());
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) names.push_back(line);
  return names;
}

// The steps that the library adds to a benchmark's name to say how it runs, not what.
bool SaysHowItRuns(std::string_view step) {
  for (const std::string_view key : {"iterations:", "repeats:", "min_time:", "min_warmup_time:", "threads:"})
    if (step.starts_with(key)) return true;
  return step == "manual_time" || step == "real_time" || step == "process_time";
}

// One benchmark and what its runs measured.
struct Bench {
  // The name it was given and its arguments ("Frame/5000", "Clouds/16/16"), as the limits know it.
  std::string Name;
  int Runs = 0;
  std::string Unit;
  std::vector<double> Times;
  std::vector<double> CpuTimes;
  std::vector<double> Iterations;
  BenchFigures Figures;
  int Failed = 0;
};

Bench BenchListedAs(const std::string& listed, int repetitions) {
  Bench bench{.Runs = repetitions};
  std::vector<std::string_view> steps;
  for (size_t begin = 0; begin <= listed.size();) {
    const size_t end = std::min(listed.find('/', begin), listed.size());
    steps.push_back(std::string_view(listed).substr(begin, end - begin));
    begin = end + 1;
  }
  // A benchmark that says how often it runs runs so often, whatever the command line says.
  for (const std::string_view step : steps)
    if (step.starts_with("repeats:")) std::from_chars(step.data() + 8, step.data() + step.size(), bench.Runs);
  while (steps.size() > 1 && SaysHowItRuns(steps.back())) steps.pop_back();
  for (const std::string_view step : steps) bench.Name += (bench.Name.empty() ? "" : "/") + std::string(step);
  return bench;
}

// A filter for that benchmark and no other, however it runs.
std::string FilterForOnly(const std::string& name) {
  std::string escaped;
  for (const char c : name) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return "--benchmark_filter=^" + escaped +
         "(/(iterations|repeats|min_time|min_warmup_time|threads):[0-9.]+|/(manual_time|real_time|process_time))*$";
}

volatile sig_atomic_t StoppedBy = 0;

void Stop(int signal) { StoppedBy = signal; }

// Until the bench ends, an interrupt or a termination stops the run under way and then the bench, which removes what
// the runs left behind.
void CatchStops() {
  struct sigaction action{};
  action.sa_handler = Stop;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

// The environment of a run: the bench's own, with the temporary folder given and the one run asked for.
std::vector<std::string> RunEnvironment(const std::string& temporaryFolder) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view variable = *entry;
    if (!variable.starts_with("TMPDIR=") && !variable.starts_with(std::string(OneRunVariable) + "="))
      environment.emplace_back(variable);
  }
  environment.push_back("TMPDIR=" + temporaryFolder);
  environment.push_back(std::string(OneRunVariable) + "=1");
  return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts this same program with those arguments, its output into `logFile`, and waits for it. Answers its wait status,
// or nothing when it could not start.
std::optional<int> RunProgram(std::vector<std::string> arguments, std::vector<std::string> environment,
                              const std::string& logFile) {
  const std::vector<char*> argumentPointers = Pointers(arguments);
  const std::vector<char*> environmentPointers = Pointers(environment);
  const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (log < 0 || nothing < 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    ::execve("/proc/self/exe", argumentPointers.data(), environmentPointers.data());
    ::_exit(127);
  }
  ::close(log);
  ::close(nothing);
  if (child < 0) return std::nullopt;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
    if (StoppedBy) ::kill(child, SIGTERM);
  }
  return status;
}

// The last lines of what a run printed, to show why it failed.
std::string LastLines(const std::string& file, size_t count) {
  std::vector<std::string> lines;
  std::istringstream text(Tidewell::ReadFile(file).value_or(""));
  for (std::string line; std::getline(text, line);) lines.push_back(std::move(line));
  std::string last;
  for (size_t line = lines.size() > count ? lines.size() - count : 0; line < lines.size(); ++line)
    last += lines[line] + "\n";
  return last;
}

double SecondsPer(const std::string& unit) {
  if (unit == "ns") return 1e9;
  if (unit == "us") return 1e6;
  if (unit == "ms") return 1e3;
  return 1;
}

// The library's own members of a run; the others that hold numbers are its counters.
bool IsCounter(const std::string& key, const Json& value) {
  for (const std::string_view own : {"family_index", "per_family_instance_index", "repetitions", "repetition_index",
                                     "threads", "iterations", "real_time", "cpu_time"})
    if (key == own) return false;
  return value.IsNumber();
}

// Takes in the one run that a process wrote, or says why there is none.
std::optional<std::string> TakeRun(Bench& bench, const Json& run) {
  if (run.Get<bool>("error_occurred")) return run.Get<std::string>("error_message", "an error");
  bench.Unit = run.Get<std::string>("time_unit", "ns");
  const double real = run.Get<double>("real_time");
  bench.Times.push_back(real);
  bench.CpuTimes.push_back(run.Get<double>("cpu_time"));
  bench.Iterations.push_back(run.Get<double>("iterations"));
  bench.Figures.Seconds.push_back(real / SecondsPer(bench.Unit));
  for (const auto& [key, value] : run.Members())
    if (IsCounter(key, value)) bench.Figures.Counters[key].push_back(value.As<double>());
  return std::nullopt;
}

double MiddleOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::ranges::sort(values);
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A time as the library shows one: three figures, or the whole number.
std::string TimeText(double value) {
  return value >= 1000 ? fmt::format("{:.0f}", value) : fmt::format("{:.3g}", value);
}

// Four figures, with k, M or G for the thousands, as the library shows its counters.
std::string Short(double value) {
  constexpr const char* Thousands[] = {"", "k", "M", "G"};
  size_t power = 0;
  while (std::abs(value) >= 1000 && power + 1 < std::size(Thousands)) {
    value /= 1000;
    ++power;
  }
  return fmt::format("{:.4g}{}", value, Thousands[power]);
}

void PrintBenches(const std::vector<Bench>& benches) {
  size_t width = 9;
  for (const Bench& bench : benches) width = std::max(width, bench.Name.size());
  std::printf("\n%-*s %13s %13s %11s %6s   Counters (medians)\n", static_cast<int>(width), "Benchmark", "Time", "CPU",
              "Iterations", "Runs");
  for (const Bench& bench : benches) {
    std::string line = fmt::format("{:<{}} ", bench.Name, width);
    if (bench.Times.empty()) {
      line += fmt::format("{:>13} {:>13} {:>11} {:>6}", "-", "-", "-", fmt::format("0/{}", bench.Runs));
    } else {
      line +=
          fmt::format("{:>10} {:<2} {:>10} {:<2} {:>11.0f} {:>6}", TimeText(MiddleOf(bench.Times)), bench.Unit,
                      TimeText(MiddleOf(bench.CpuTimes)), bench.Unit, MiddleOf(bench.Iterations),
                      bench.Failed ? fmt::format("{}/{}", bench.Times.size(), bench.Runs) : std::to_string(bench.Runs));
      line += "  ";
      for (const auto& [counter, values] : bench.Figures.Counters)
        line += fmt::format(" {}={}", counter, Short(MiddleOf(values)));
    }
    if (bench.Failed) line += fmt::format("   FAILED in {} of {} runs", bench.Failed, bench.Runs);
    std::puts(line.c_str());
  }
}

// What a run of one benchmark goes by while the bench waits for it: on a terminal one line that changes, elsewhere a
// line for every tenth of the runs.
void ShowProgress(size_t done, size_t total, const std::string& name) {
  static const bool terminal = ::isatty(STDERR_FILENO);
  if (terminal) {
    std::fprintf(stderr, "\r\033[K[%zu/%zu] %s", done + 1, total, name.c_str());
  } else if (total >= 10 && done % (total / 10) == 0 && done > 0) {
    std::fprintf(stderr, "%zu of %zu runs done\n", done, total);
  }
  std::fflush(stderr);
}

void ClearProgress() {
  if (::isatty(STDERR_FILENO)) std::fputs("\r\033[K", stderr);
}

// What the runs wrote, for `--benchmark_out`: the first one's description of the machine and each one's entry.
struct Written {
  Json Context;
  Json Runs = Json::Array();
};

// Reads the one run that a process wrote into `bench`, or says why there is none.
std::optional<std::string> ReadRun(const std::string& file, Bench& bench, int run, Written& written) {
  const auto results = Tidewell::ReadFile(file).and_then([](const std::string& text) { return Json::TryParse(text); });
  if (!results || !(*results)["benchmarks"].IsArray()) return "wrote no results";
  std::vector<Json> taken;
  for (const Json& entry : (*results)["benchmarks"].Items())
    if (entry.Get<std::string>("run_type") == "iteration") taken.push_back(entry);
  if (taken.size() != 1) return fmt::format("reported {} runs, not one", taken.size());
  if (const auto problem = TakeRun(bench, taken.front())) return problem;
  if (written.Context.IsNull()) written.Context = (*results)["context"];
  taken.front().Set("repetitions", bench.Runs);
  taken.front().Set("repetition_index", run);
  written.Runs.Add(std::move(taken.front()));
  return std::nullopt;
}

// Runs the benchmark once in a process of its own, with `folder` for all that the process writes, and takes in its
// figures; or says why there are none.
std::optional<std::string> RunOnce(const char* program, const std::filesystem::path& content, const RunOptions& options,
                                   const std::string& folder, Bench& bench, int run, Written& written) {
  const std::string temporary = folder + "/run";
  const std::string results = folder + "/run.json";
  std::filesystem::create_directory(temporary);
  std::vector<std::string> arguments{program,
                                     "--content=" + content.string(),
                                     FilterForOnly(bench.Name),
                                     "--benchmark_repetitions=1",
                                     "--benchmark_out=" + results,
                                     "--benchmark_out_format=json"};
  arguments.insert(arguments.end(), options.Passed.begin(), options.Passed.end());
  const auto status = RunProgram(arguments, RunEnvironment(temporary), folder + "/run.log");
  // What a run leaves behind goes with it, even when it crashed.
  std::filesystem::remove_all(temporary);
  if (!status) return "could not be started";
  if (WIFSIGNALED(*status)) return fmt::format("died of {}", strsignal(WTERMSIG(*status)));
  if (WEXITSTATUS(*status) != 0) return fmt::format("ended with {}", WEXITSTATUS(*status));
  auto problem = ReadRun(results, bench, run, written);
  std::filesystem::remove(results);
  return problem;
}

}  // namespace

bool IsOneRun() { return std::getenv(OneRunVariable) != nullptr; }

int RunEachInAProcessOfItsOwn(const std::filesystem::path& content, int argc, char** argv) {
  const auto options = ReadOptions(argc, argv);
  if (!options) return 1;
  const auto listed = ListBenchmarks(argv[0], options->Listing);
  if (!listed) return 1;
  if (listed->empty()) return 0;

  std::vector<Bench> benches;
  for (const std::string& name : *listed) benches.push_back(BenchListedAs(name, options->Repetitions));
  // Each run: its benchmark and which of its runs it is.
  std::vector<std::pair<size_t, int>> runs;
  for (size_t bench = 0; bench < benches.size(); ++bench)
    for (int run = 0; run < benches[bench].Runs; ++run) runs.emplace_back(bench, run);
  if (options->Interleaved) std::ranges::shuffle(runs, std::mt19937_64(std::random_device()()));

  benchmark::BenchmarkReporter::PrintBasicContext(&std::cerr, benchmark::BenchmarkReporter::Context());
  std::printf("%zu benchmarks, %zu runs, each in a process of its own%s\n", benches.size(), runs.size(),
              options->Interleaved ? ", in a shuffled order" : "");
  std::fflush(stdout);
  CatchStops();

  const Tidewell::TemporaryFolder folder;
  const auto began = std::chrono::steady_clock::now();
  Written written;
  bool allRan = true;
  for (size_t done = 0; done < runs.size() && !StoppedBy; ++done) {
    const auto [index, run] = runs[done];
    Bench& bench = benches[index];
    ShowProgress(done, runs.size(), bench.Name);
    const auto problem = RunOnce(argv[0], content, *options, folder.Path(), bench, run, written);
    if (!problem || StoppedBy) continue;
    ++bench.Failed;
    allRan = false;
    ClearProgress();
    const std::string printed = LastLines(folder.Path() + "/run.log", 12);
    std::fprintf(stderr, "%s, run %d of %d: %s. %s%s", bench.Name.c_str(), run + 1, bench.Runs, problem->c_str(),
                 printed.empty() ? "It printed nothing.\n" : "What it printed last:\n", printed.c_str());
  }
  ClearProgress();
  if (StoppedBy) {
    std::fprintf(stderr, "tidewell-bench: stopped by %s\n", strsignal(StoppedBy));
    return 128 + StoppedBy;
  }

  PrintBenches(benches);
  BenchResults results;
  for (const Bench& bench : benches) results[bench.Name] = bench.Figures;
  const bool allHold = PrintLimits(results, false);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
  std::printf("\n%zu runs in %lld min %lld s\n", runs.size(), static_cast<long long>(seconds.count() / 60),
              static_cast<long long>(seconds.count() % 60));
  if (!options->OutFile.empty()) {
    try {
      Tidewell::WriteFileAtomically(
          options->OutFile,
          Json::Object({{"context", written.Context}, {"benchmarks", written.Runs}}).ToIndentedText());
    } catch (const std::exception& error) {
      std::fprintf(stderr, "tidewell-bench: %s\n", error.what());
      return 1;
    }
  }
  return allRan && allHold ? 0 : 1;
}
