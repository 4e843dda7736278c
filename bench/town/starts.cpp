#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/allocations.h"
#include "bench/measured.h"
#include "bench/town/bench_pack.h"
#include "bench/town/generated_town.h"
#include "bench/town/town_features.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/core/session/session.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/voyages/expedition_controller.h"
#include "game/voyages/stone_pier_state.h"

namespace Tidewell {
namespace {

// From a new session to the first playable frame. Besides the time, the allocations of the start on every thread,
// the local server's too.
void StartOf(benchmark::State& state, GeneratedTown& town) {
  const uint64_t allocationsBefore = Allocations();
  for (auto _ : Measured(state)) town.Launch();
  state.counters["allocs"] =
      static_cast<double>(Allocations() - allocationsBefore) / static_cast<double>(state.iterations());
  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

void Start(benchmark::State& state) {
  PackWithoutLimits();
  GeneratedTown town(state.range(0));
  StartOf(state, town);
}

// The same with a long history of quests to restore.
void StartWithQuests(benchmark::State& state) {
  PackWithoutLimits(BenchPack::Quests);
  GeneratedTown town(5000, {.Quests = QuestTable(StartedQuests, ClosedQuests)});
  StartOf(state, town);
  state.counters["quests"] = static_cast<double>(Session::Service::Get<IQuestsService>()->Quests().size());
}

// The same with a long history of offers, until the offers are in.
void StartWithOffers(benchmark::State& state) {
  PackWithoutLimits();
  GeneratedTown town(5000, {.FinishedOffers = 300});
  for (auto _ : Measured(state)) {
    town.Launch();
    if (!town.Host.RunUntil([] { return Session::Provider::Get<IOffersProvider>()->IsReady(); }, 600s))
      throw Error("The offers do not come in");
  }
  state.counters["offers"] = static_cast<double>(Session::Provider::Get<IOffersProvider>()->Offers().size());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

void StartWithFences(benchmark::State& state) {
  PackWithoutLimits();
  GeneratedTown town(5000, {.Fences = 500});
  StartOf(state, town);
}

void StartOfSeason(benchmark::State& state) {
  PackWithoutLimits(BenchPack::Season);
  GeneratedTown town(5000, SeasonSetup());
  StartOf(state, town);
}

void StartOfWhole(benchmark::State& state) {
  PackWithoutLimits(BenchPack::Season);
  GeneratedTown town(5000, WholeSetup());
  SeatWholeTown(town);
  StartOf(state, town);
}

// The town with a voyage out for five hours, an hour past its turn: the start plays its whole log again.
void StartWithVoyage(benchmark::State& state) {
  PackWithoutLimits();
  GeneratedTown town(5000, {.VoyageMinutesOut = 300});
  StartOf(state, town);
  const auto pier =
      As<StonePierState>(LocationItemsUtility::Provider()->TryGetLocationItems("stone_pier").at(0)->ActiveState());
  state.counters["log_lines"] = pier ? static_cast<double>(pier->ExpeditionController()->Messages().size()) : -1;
}

// A start is a single sample per repetition, and on a shared machine some of them take up to twice as long: the starts
// that the limits compare are judged by the median of nine.
void RunAsStart(benchmark::internal::Benchmark* start) {
  start->Iterations(1)->Repetitions(Repeats(9))->Unit(benchmark::kMillisecond);
}

BENCHMARK(Start)->Arg(500)->Arg(5000)->Apply(RunAsStart);
BENCHMARK(StartWithQuests)->Name("Start/5000/Quests")->Apply(RunAsStart);
BENCHMARK(StartWithVoyage)->Name("Start/5000/Voyage")->Apply(RunAsStart);
BENCHMARK(StartOfSeason)->Name("Start/5000/Season")->Apply(RunAsStart);
BENCHMARK(StartOfWhole)->Name("Start/5000/Whole")->Apply(RunAsStart);
BENCHMARK(StartWithOffers)->Name("Start/5000/Offers")->Apply(RunAsStart);
BENCHMARK(StartWithFences)->Name("Start/5000/Fences")->Apply(RunAsStart);

}  // namespace
}  // namespace Tidewell
