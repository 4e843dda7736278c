/*
 * Times the item search that an explosion makes, run against a live game rather than a bare list.
 * A headless host starts the game with a generated field of grass as the player's state, and the
 * map's items are read only once the launch message has come. The timed loop then moves one target
 * cell over the field and collects the items in reach into a single result object, reused from
 * step to step.
 */
#include <benchmark/benchmark.h>

#include "app/game_application.h"
#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "base/json/json.h"
#include "bench/bench_host.h"
#include "bench/content_folder.h"
#include "bench/measured.h"
#include "engine/host/headless_host.h"
#include "engine/mobile/ad_sdk.h"
#include "game/core/messages/other_messages.h"
#include "game/core/tasks/task_utility.h"
#include "game/expeditions/explosions/expedition_items_explosion.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"

namespace Tidewell {
namespace {

// A field of beach grass around the middle of a map, all in the open, as a placed dynamite is dragged over it.
Json FieldOfTufts(int64_t count) {
  Json items = Json::Object();
  // The smallest square that holds the count, filled row by row with one free cell between items:
  // 200 items give a side of 15 and columns 10 to 38, 2000 give 45 and columns 10 to 98.
  const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (int64_t index = 0; index < count; ++index)
    items.Set(std::to_string(1000 + index), Json::Object({{"uid", "grass_tuft"},
                                                          {"state", "idle"},
                                                          {"col", 10 + 2 * (index % side)},
                                                          {"row", 10 + 2 * (index / side)}}));
  const Json town = Json::Object({{"state", "started"}, {"location_items", items}});
  return Json::Object({{"consumables", Json::Object({{"level", 15}})}, {"locations", Json::Object({{"town", town}})}});
}

// One step of the drag: what the dynamite's reach takes from where it is now, nearest first.
void DynamiteDrag(benchmark::State& state) {
  const TemporaryFolder data;
  HeadlessHost host{BenchHost(data.Path())};
  GameApplication game({.ContentFolder = StarterPack()});
  AdSdk::SetHasUserConsent(true);
  game.Server().SetPlayerState(FieldOfTufts(state.range(0)));
  const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
  if (!host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) return state.SkipWithError("no start");
  host.RunFor(3s);

  const auto items = LocationItemsUtility::Provider()->GetLocationItems();
  const auto result = New<LocationExplodingItems>();
  int step = 0;
  size_t reached = 0;
  for (auto _ : Measured(state)) {
    // Sweeps a block of 40 by 40 cells: step 39 is at (49, 10), step 40 at (10, 11), and step 1600
    // is back at (10, 10), so 2000 steps go over the first 400 cells twice.
    const Vector2Int cell{10 + (step % 40), 10 + (step / 40) % 40};
    ++step;
    result->Dispose();
    CollectExpeditionItemsForExplosion(items, cell, 100, *result);
    reached = result->GetAllItems().size();
    benchmark::DoNotOptimize(reached);
  }
  state.counters["items"] = static_cast<double>(items.size());
  state.counters["reached"] = static_cast<double>(reached);
}

}  // namespace

BENCHMARK(DynamiteDrag)->Arg(200)->Arg(2000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace Tidewell
