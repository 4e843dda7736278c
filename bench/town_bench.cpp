#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>

#include "app/game_application.h"
#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "engine/host/headless_host.h"
#include "engine/mobile/ad_sdk.h"
#include "game/core/messages/other_messages.h"
#include "game/core/tasks/task_utility.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"

namespace Tidewell {
namespace {

// The items stand in rings around one corner, so that a larger town only adds what is out of sight.
Json TownWithItems(int64_t count) {
  // A town shows no more of a kind than the shop allows, and only these have no limit.
  const std::vector<std::string> uids{"palm", "bench", "lantern", "hay_bale", "parasol"};
  Json items = Json::Object();
  for (int64_t index = 0; index < count; ++index) {
    const auto ring = static_cast<int64_t>(std::sqrt(index));
    const int64_t along = index - ring * ring;
    items.Set(std::to_string(1000 + index), Json::Object({{"uid", uids[index % uids.size()]},
                                                          {"col", 8 + 3 * std::min(along, ring)},
                                                          {"row", 8 + 3 * std::min(2 * ring - along, ring)},
                                                          {"state", "idle"}}));
  }
  const Json town = Json::Object({{"state", "started"}, {"location_items", items}});
  return Json::Object({{"consumables", Json::Object({{"level", 5}})}, {"locations", Json::Object({{"town", town}})}});
}

struct GeneratedTown {
  explicit GeneratedTown(int64_t count) {
    AdSdk::SetHasUserConsent(true);
    Game.Server().SetPlayerState(TownWithItems(count));
  }

  void Launch() {
    const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
    if (!Host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) throw Error("The town does not start");
  }

  TemporaryFolder DataFolder;
  HeadlessHost Host{{.DataFolder = DataFolder.Path()}};
  GameApplication Game{{}};
};

// A whole frame, short of drawing.
void Frame(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  town.Host.RunFor(5s);
  for (auto _ : state) town.Host.Step();
  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
}

// From a new session to the first playable frame.
void Start(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  for (auto _ : state) town.Launch();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

BENCHMARK(Start)->Arg(500)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Frame)->Arg(500)->Arg(5000)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
