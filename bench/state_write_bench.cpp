/*
 * Times saving one changed item in a launched game that runs against a local server. The player's
 * state gets the wanted number of items before launch, and the records are fetched before timing
 * starts, so the loop holds just a change to one record and the call that hands it to the items
 * model. The host does not step inside the loop.
 */
#include <benchmark/benchmark.h>

#include "app/game_application.h"
#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "bench/bench_host.h"
#include "bench/content_folder.h"
#include "bench/measured.h"
#include "engine/host/headless_host.h"
#include "engine/mobile/ad_sdk.h"
#include "game/core/messages/other_messages.h"
#include "game/core/tasks/task_utility.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {
namespace {

Json StateWithItems(int64_t count) {
  Json items = Json::Object();
  // Ids count from 1 across rows of 100 columns, so no two items share a cell: id 1 stands at
  // column 1 of row 0, id 500 at column 0 of row 5.
  for (int64_t id = 1; id <= count; ++id)
    items.Set(std::to_string(id),
              Json::Object({{"uid", "dummy"}, {"col", id % 100}, {"row", id / 100}, {"state", "idle"}}));
  return Json::Object({{"locations", Json::Object({{"isle", Json::Object({{"location_items", items}})}})}});
}

// Saving one item, from its record to the queue for the server, in a location with that many items.
void StateWrite(benchmark::State& state) {
  const TemporaryFolder dataFolder;
  HeadlessHost host(BenchHost(dataFolder.Path()));
  const GameApplication game({.ContentFolder = StarterPack()});
  const auto finish = [&](const auto& task) {
    host.RunUntil([&] { return task.IsDone(); }, 60s);
    return task.Result();
  };
  AdSdk::SetHasUserConsent(true);
  game.Server().SetPlayerState(StateWithItems(state.range(0)));
  finish(WaitForMessage<Message::Other::ApplicationLaunched>());

  const auto isle = ProfileServiceUtility::GetModel<ILocationsModel>()->GetLocationModel("isle");
  const auto items = finish(isle->GetLocationItemsModel());
  const auto records = finish(items->GetLocationItemModels());

  size_t next = 0;
  for (auto _ : Measured(state)) {
    // Successive saves go round the records, back to the first after the last.
    const auto& record = records.at(next++ % records.size());
    record->SetInsects(record->Insects() + 1);
    items->SetLocationItemModel(record->ItemId(), record);
  }
}

BENCHMARK(StateWrite)->Arg(500)->Arg(5000);

}  // namespace

}  // namespace Tidewell
