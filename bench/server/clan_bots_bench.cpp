#include <benchmark/benchmark.h>

#include "base/bytes/files.h"
#include "bench/measured.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"

namespace Tidewell {
namespace {

constexpr int64_t Start = 1'800'000'000;

// A request to the local server after so many days away, while the bots of the 24 clans, and the wanderers in a
// player's open clan, catch up on what they would have done meanwhile.
void CatchUp(benchmark::State& state, int days) {
  for (auto _ : Measured(state)) {
    PauseMeasuring(state);
    const TemporaryFolder folder;
    DateTime now = DateTime::FromUnixSeconds(Start);
    LocalServer server({.DataFolder = folder.Path(), .StaticFolder = folder.Path(), .Clock = [&now] { return now; }});
    server.Clans().Found({.Name = "Red Barns"}, now.UnixMilliseconds(), {.Player = "an:player", .Level = 10});
    now += std::chrono::days(days);
    ResumeMeasuring(state);

    benchmark::DoNotOptimize(server.Handle({"GET", "/time"}));
  }
}

void ClanBotsAfterAMonth(benchmark::State& state) { CatchUp(state, 30); }
void ClanBotsAfterADay(benchmark::State& state) { CatchUp(state, 1); }

BENCHMARK(ClanBotsAfterAMonth)->Name("ClanBots/30d")->Unit(benchmark::kMillisecond);
BENCHMARK(ClanBotsAfterADay)->Name("ClanBots/1d")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tidewell
