#include "limits.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// What is compared: a benchmark's time (or, under callgrind, its instructions per iteration), or one of its counters
// ("p99_us", the 99th-percentile frame; "peak_MB"; ...).
struct Figure {
  const char* Benchmark;
  const char* Counter = nullptr;
};

// `Of` against `Against` (or against nothing: then `Of` itself) may be at most `Most`. A process's peak memory
// ("peak_MB") is that of a run of its benchmark alone: each run has a process of its own.
struct Limit {
  Figure Of;
  std::optional<Figure> Against;
  double Most;
};

const std::vector<Limit>& Limits() {
  static const std::vector<Limit> limits{
      // The town.
      {{"Frame/5000"}, std::nullopt, 0.001},
      {{"Frame/5000"}, Figure{"Frame/500"}, 10},
      {{"Start/5000"}, Figure{"Start/500"}, 12},
      {{"Start/5000", "peak_MB"}, std::nullopt, 250},
      // Orders, world items, quests, the lesson, the shore, offers, analytics.
      {{"Frame/5000/Orders"}, Figure{"Frame/5000"}, 1.1},
      {{"Frame/5000/DecorationEvent"}, Figure{"Frame/5000"}, 1.3},
      {{"Frame/5000/BattlePass"}, Figure{"Frame/5000"}, 1.3},
      {{"Sweep/100/BattlePass"}, Figure{"Sweep/100/Harvest"}, 1.3},
      {{"Sweep/100/Orders"}, Figure{"Sweep/100"}, 1.2},
      {{"Start/5000/Fences"}, Figure{"Start/5000"}, 1.2},
      {{"Frame/5000/Fences"}, Figure{"Frame/5000"}, 1.1},
      {{"Frame/5000/Quests"}, Figure{"Frame/5000"}, 1.2},
      {{"Start/5000/Quests"}, Figure{"Start/5000"}, 1.2},
      // A voyage five hours out plays its whole log again at the start.
      {{"Start/5000/Voyage"}, Figure{"Start/5000"}, 1.3},
      // The voyage's log lends elements only to the lines in view.
      {{"Frame/5000/VoyageLog/200"}, Figure{"Frame/5000/VoyageLog/20"}, 1.3},
      {{"Sweep/6/Quests", "p99_us"}, Figure{"Sweep/6", "p99_us"}, 1.5},
      {{"QuestUpdate/5000"}, Figure{"QuestUpdate/500"}, 10},
      {{"Frame/5000/Pointers"}, Figure{"Frame/5000/Panning"}, 1.2},
      {{"Frame/5000/Beach"}, Figure{"Frame/5000"}, 1.1},
      {{"Frame/5000/Offers"}, Figure{"Frame/5000"}, 1.05},
      {{"Frame/5000/Mine"}, Figure{"Frame/5000"}, 1.3},
      {{"Start/5000/Offers"}, Figure{"Start/5000"}, 1.1},
      {{"Frame/5000/Analytics"}, Figure{"Frame/5000"}, 1.1},
      // Every feature's analytics listening to a sickle sweep, and a tester's memory overlay.
      {{"Sweep/100/Providers"}, Figure{"Sweep/100"}, 1.3},
      {{"Frame/5000/MemoryOverlay"}, Figure{"Frame/5000"}, 1.3},
      // The chat button, and the chat polling in the background.
      {{"Frame/5000/Clans"}, Figure{"Frame/5000"}, 1.3},
      {{"Frame/5000/Regatta"}, Figure{"Frame/5000"}, 1.3},
      // A boat's tasks only grow during a regatta: ten times the tasks cost about ten times. The board does not grow
      // with the town, and a crop task counts a sweep at little more than its harvest costs.
      {{"Regatta/Reply/400"}, Figure{"Regatta/Reply/40"}, 15},
      {{"Regatta/Board/5000"}, Figure{"Regatta/Board/500"}, 1.5},
      {{"Sweep/100/Regatta"}, Figure{"Sweep/100/Harvest"}, 1.3},
      // The open chat draws only what a poll brings new, and its idle frame does not grow with what it holds.
      {{"ChatPoll/500"}, Figure{"ChatPoll/50"}, 2},
      {{"ChatIdle/500"}, Figure{"ChatIdle/50"}, 1.5},
      // A list that gains a row lays out that row, and does not walk over the rows that stand.
      {{"ListGrow/5000"}, Figure{"ListGrow/500"}, 10},
      {{"AnalyticsEnqueue/10000"}, Figure{"AnalyticsEnqueue/10"}, 1.2},
      // Event islands and expeditions.
      {{"Frame/5000/Events"}, Figure{"Frame/5000"}, 1.05},
      {{"Frame/5000/Events", "p99_us"}, Figure{"Frame/5000", "p99_us"}, 1.2},
      {{"Return/5000"}, Figure{"Start/5000"}, 1.2},
      {{"Return/5000", "live_growth_pct"}, std::nullopt, 2},
      {{"Return/5000", "heap_growth_pct"}, std::nullopt, 2},
      {{"Path/128"}, Figure{"Path/128/BoostGraph"}, 0.5},
      {{"Uncover/64"}, Figure{"Uncover/16"}, 20},
      {{"Clouds/64"}, Figure{"Clouds/16"}, 24},
      {{"UnderwaterClouds/64"}, Figure{"UnderwaterClouds/16"}, 32},
      // Ten times the items under the fog cost a clear at most twice as much.
      {{"UnderwaterClear/3000"}, Figure{"UnderwaterClear/300"}, 2},
      {{"UnderwaterFrame/Sailing"}, Figure{"UnderwaterFrame/Standing"}, 1.5},
      {{"DynamiteDrag/2000"}, Figure{"DynamiteDrag/200"}, 15},
      {{"BombPreview/2000"}, Figure{"BombPreview/200"}, 20},
      // The walk's added cost is held in instructions per frame: its slowest frame falls among the cove's event frames.
      {{"ExpeditionFrame/Walking"}, Figure{"ExpeditionFrame/Standing"}, 1.2},
      {{"Frame/EcoPark/30"}, Figure{"Frame/EcoPark/3"}, 6},
      // The people bar.
      {{"FriendsTab/1000"}, Figure{"FriendsTab/100"}, 15},
      // The whole season.
      {{"Frame/5000/Season"}, Figure{"Frame/5000"}, 1.3},
      {{"Frame/5000/Season"}, Figure{"Frame/500/Season"}, 10},
      {{"Start/5000/Season"}, Figure{"Start/5000"}, 1.3},
      {{"Start/5000/Season", "peak_MB"}, std::nullopt, 300},
      // Everything at once: the season, a clan with its chat, a regatta with a task, a battle pass, the news, a friend
      // on the people bar and the mine open. What it adds to the plain town's frame is a small cost.
      {{"Frame/5000/Whole"}, Figure{"Frame/5000"}, 1.1},
      {{"Frame/5000/Whole"}, Figure{"Frame/500/Whole"}, 10},
      {{"Start/5000/Whole"}, Figure{"Start/5000"}, 1.4},
      {{"Start/5000/Whole", "peak_MB"}, std::nullopt, 320},
      {{"Trip/5000"}, Figure{"Start/5000"}, 2},
      {{"Trip/5000", "live_growth_pct"}, std::nullopt, 2},
      {{"Trip/5000", "heap_growth_pct"}, std::nullopt, 2},
      {{"BattlePassTrip/5000"}, Figure{"Start/5000"}, 2},
      {{"BattlePassTrip/5000", "live_growth_pct"}, std::nullopt, 2},
      {{"BattlePassTrip/5000", "heap_growth_pct"}, std::nullopt, 2},
      {{"Draw/EngineZooming"}, Figure{"Draw/Engine"}, 1.5},
      // Other players.
      {{"Visit/5000"}, Figure{"Start/5000"}, 1.5},
      {{"Visit/5000", "live_growth_pct"}, std::nullopt, 2},
      {{"Visit/5000", "heap_growth_pct"}, std::nullopt, 2},
      {{"GetPlayers/1000"}, Figure{"GetPlayers/100"}, 15},
      // Clans: the search tab after ten pages against one; the bots after a month away against a day (they catch up a
      // day at most).
      {{"ClanSearch/10"}, Figure{"ClanSearch/1"}, 1.5},
      {{"ClanBots/30d"}, Figure{"ClanBots/1d"}, 2},
  };
  return limits;
}

// A small added cost, a limit under this, is less than what the machine's load moves a time: in time it is held at
// this, and at its own figure in instructions, which the load does not move.
constexpr double SmallestTimeLimit = 1.3;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Describe(const Figure& figure) {
  return figure.Counter ? std::string(figure.Benchmark) + " " + figure.Counter : figure.Benchmark;
}

// The figures of a benchmark; or nothing, if it did not run.
const BenchFigures* Find(const BenchResults& results, const std::string& name) {
  if (const auto found = results.find(name); found != results.end()) return &found->second;
  // A benchmark that takes its size as an argument and also carries it in its name ("Clouds/16" run with 16).
  const std::string size = name.substr(name.rfind('/') + 1);
  if (const auto found = results.find(name + "/" + size); found != results.end()) return &found->second;
  return nullptr;
}

}  // namespace

bool PrintLimits(const BenchResults& results, bool instructions) {
  // Under callgrind a time stands for the instructions per iteration, and every other figure is left out: the
  // program runs some fifty times slower, and mostly in memory that callgrind keeps for itself.
  const auto value = [&](const Figure& figure) -> std::optional<double> {
    const BenchFigures* figures = Find(results, figure.Benchmark);
    if (!figures || (instructions && figure.Counter)) return std::nullopt;
    if (!figure.Counter && !instructions)
      return figures->Seconds.empty() ? std::nullopt : std::optional(Median(figures->Seconds));
    const auto counter = figures->Counters.find(figure.Counter ? figure.Counter : "instructions");
    if (counter == figures->Counters.end() || counter->second.empty()) return std::nullopt;
    return Median(counter->second);
  };

  bool allHold = true;
  bool printedHeader = false;
  for (const Limit& limit : Limits()) {
    if (instructions && !limit.Against) continue;
    const auto of = value(limit.Of);
    const auto against = limit.Against ? value(*limit.Against) : std::optional<double>(1);
    if (!of || !against || *against == 0) continue;
    if (!printedHeader) {
      std::printf(instructions ? "\nLimits (instructions per iteration):\n"
                               : "\nLimits (medians of the repetitions):\n");
      printedHeader = true;
    }
    const std::string what = limit.Against ? Describe(limit.Of) + " / " + Describe(*limit.Against) : Describe(limit.Of);
    const bool smallCost = limit.Against && !limit.Of.Counter && !limit.Against->Counter && limit.Most >= 1 &&
                           limit.Most < SmallestTimeLimit;
    const double most = smallCost && !instructions ? SmallestTimeLimit : limit.Most;
    // A growth may go either way; what counts is its size.
    const double measured = limit.Against ? *of / *against : std::abs(*of);
    const bool holds = measured <= most;
    allHold = allHold && holds;
    const std::string bound = smallCost && !instructions ? fmt::format("{:g} ({:g} in instructions)", most, limit.Most)
                                                         : fmt::format("{:g}", most);
    std::printf("  %-58s %10.3g   at most %-6s %s\n", what.c_str(), measured, bound.c_str(),
                holds ? "holds" : "EXCEEDS");
  }
  return allHold;
}

LimitsReporter::LimitsReporter(bool instructions)
    : _display(benchmark::CreateDefaultDisplayReporter()), _instructions(instructions) {}

bool LimitsReporter::ReportContext(const Context& context) { return _display->ReportContext(context); }

void LimitsReporter::ReportRuns(const std::vector<Run>& reports) {
  for (const Run& run : reports) {
    if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
    // A benchmark is known by the name it was given and its arguments, without how it was run.
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    BenchFigures& figures = _results[name];
    figures.Seconds.push_back(run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit));
    for (const auto& [counter, value] : run.counters) figures.Counters[counter].push_back(value.value);
  }
  _display->ReportRuns(reports);
}

void LimitsReporter::Finalize() { _display->Finalize(); }
