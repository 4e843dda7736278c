/*
 * Launches the whole game headless over a town that holds a square reef of obstacles, then times
 * the preview of a bomb that crosses it cell by cell. `PackWithCoral` supplies the obstacle's
 * config and `Reef` the saved town that refers to it, so the two must agree on the name
 * `bench_coral` and the state `idle`. The player's state is set before the host is run, so that
 * the launch finds the reef in it.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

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
#include "game/core/processes/context.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/events/underwater/explosions/underwater_items_explosion.h"
#include "game/expeditions/explosions/expedition_items_explosion.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location_items/configs/location_item_logic_flags.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/location_items_highlight_module.h"
#include "server/local_server.h"
#include "tools/pack_builder/content_files.h"
#include "tools/pack_builder/pack_builder.h"
#include "tools/pack_builder/pack_plan.h"

namespace Tidewell {
namespace {

// The starter pack with an obstacle that bombs may take.
const std::string& PackWithCoral() {
  static TemporaryFolder folder;
  static bool isWritten = false;
  // `exchange` yields the old value: false on the first call, which goes on to write the pack, and
  // true on later ones, which get the same folder back. The folder is static, so the returned
  // reference stays valid.
  if (std::exchange(isWritten, true)) return folder.Path();
  ContentFiles content = ReadContentFolder(ContentFolder());
  // Added in memory only; the content folder itself is not touched. `SuitableForDynamite` is the
  // flag that the `suitable` counter looks for at the end.
  content["location_items/world/LocationItems/bench_coral.json"] =
      R"({ "$type": "LocationItemConfig", "_locationItemKind": "obstacle", "_startStateId": "idle",
           "_stateConfigs": [{ "$type": "SimpleViewStateConfig", "_stateId": "idle", "_viewReference": "Views/bush",
                               "_logicFlags": ["SuitableForDynamite"] }] })";
  WritePack(MakePack(std::move(content)), folder.Path());
  return folder.Path();
}

// A reef of that many corals, each worth 5 points of a blast, in the open around the middle of the town.
Json Reef(int64_t count) {
  Json items = Json::Object();
  // The smallest square that holds the count: 200 gives a side of 15, 2000 one of 45. Corals stand
  // two cells apart, so with a side of 15 index 17 lands on column 14, row 12.
  const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(count))));
  for (int64_t index = 0; index < count; ++index)
    items.Set(std::to_string(1000 + index), Json::Object({{"uid", "bench_coral"},
                                                          {"state", "idle"},
                                                          {"col", 10 + 2 * (index % side)},
                                                          {"row", 10 + 2 * (index / side)},
                                                          {"data", Json::Object({{"res", 5}})}}));
  const Json town = Json::Object({{"state", "started"}, {"location_items", items}});
  return Json::Object({{"consumables", Json::Object({{"level", 15}})}, {"locations", Json::Object({{"town", town}})}});
}

// One cell crossed by a planted bomb: what its blast of 30 would take, nearest first, and the blink of those items.
void BombPreview(benchmark::State& state) {
  // The order matters for the teardown: the game is destroyed first, then the host, then the
  // folder under both.
  const TemporaryFolder data;
  HeadlessHost host{BenchHost(data.Path())};
  AdSdk::SetHasUserConsent(true);
  GameApplication game({.ContentFolder = PackWithCoral()});
  game.Server().SetPlayerState(Reef(state.range(0)));
  game.Server().Server().SetEventsSchedule(LocalServer::NoEventsSchedule());
  // Starts listening before the first `RunUntil`, so that the launch message cannot pass unheard.
  const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
  if (!host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) return state.SkipWithError("no start");
  host.RunFor(3s);

  const auto provider = LocationItemsUtility::Provider();
  const auto blasts = New<UnderwaterItemsExplosionModule>(New<Context>("town"), nullptr, provider);
  const auto highlight = New<LocationItemsHighlightModule>(Session::Provider::TryGet<IInteractionProvider>());
  const Object* actor = blasts.Get();  // Only told apart from others.
  int step = 0;
  size_t reached = 0;
  for (auto _ : Measured(state)) {
    // The bomb walks a 40 by 40 square row by row: step 0 is cell (10, 10), step 41 is (11, 11),
    // and step 1600 is back at the start. The reef of 200 ends at column 38 and row 36, so part of
    // that walk lies beyond it.
    const Vector2Int cell{10 + (step % 40), 10 + (step / 40) % 40};
    ++step;
    // A new record for each cell, so that it holds the items of this blast alone.
    const auto record = New<LocationExplodingItems>();
    blasts->CollectItemsForExplosion(cell, 30, record);
    const auto items = record->GetAllItems();
    highlight->Show(actor, items);
    reached = items.size();
    benchmark::DoNotOptimize(reached);
  }
  highlight->Hide(actor);
  blasts->Release();
  size_t suitable = 0;
  for (const auto& item : provider->GetLocationItems())
    if (HasFlag(item->LogicFlags(), LocationItemLogicFlags::SuitableForDynamite)) ++suitable;
  // Counts over all the town's items, so anything else there with the flag is in it beside the
  // corals.
  state.counters["suitable"] = static_cast<double>(suitable);
  // From the last cell only, not a mean: after 2000 iterations that is step 1999, cell (49, 19).
  state.counters["reached"] = static_cast<double>(reached);
}

}  // namespace

// A fixed number of iterations makes both reefs see the same walk.
BENCHMARK(BombPreview)->Arg(200)->Arg(2000)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace Tidewell
