#include <benchmark/benchmark.h>
#include <malloc.h>

#include <functional>
#include <utility>

#include "app/local_server_transport.h"
#include "base/object/live_objects.h"
#include "bench/measured.h"
#include "bench/town/generated_town.h"
#include "bench/town/town_features.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/event_locations_provider.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/loading/place_loads.h"
#include "game/location/modules/i_location_module.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/network/commands/reload_game_command.h"
#include "game/profile/service/model_sources.h"
#include "game/social/people/visit_friend_commands.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/loading/game_loading_ui.h"
#include "server/local_server.h"
#include "server/state/state_store.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// Travel as the location button and an island's home button do: through the events provider, under the loading
// screen, until the location is the one on screen and takes taps (its load is over and the loading screen has gone).
[[nodiscard]] bool Travel(GeneratedTown& town, const std::string& uid) {
  const Task<> loaded = WaitForMessage<Message::Location::Event::LoadComplete>(
      [uid](const Message::Location::Event::LoadComplete& message) { return message.LocationUid == uid; });
  LoadLocationCommand(uid).Execute().Forget();
  const auto loadedHere = [&] {
    return loaded.IsSucceeded() && LocationUtility::Service()->GetCurrentLocationUid() == uid &&
           !Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(typeid(GameLoadingUIModel));
  };
  // The screen's picture goes a frame after its model; looking for it costs too much to do in every frame.
  const auto takesTaps = [] { return !LookFor("LoadingScreen").IsVisible; };
  return town.Host.RunUntil(loadedHere, 600s) && town.Host.RunUntil(takesTaps, 10s);
}

// The schedule's first island, once the events provider runs it.
[[nodiscard]] bool AwaitTheIsland(GeneratedTown& town) {
  const auto started = [] {
    const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
    if (!events) return false;
    const auto island = EventLocationsExtensions::GetLocation<IEventLocationModule>(*events, "event_1");
    return island && EventLocationsExtensions::IsStarted(island);
  };
  return town.Host.RunUntil(started, 600s);
}

double LiveObjectCount() {
  int64_t total = 0;
  for (const auto& [type, count] : LiveObjects()) total += count;
  return static_cast<double>(total);
}

// After the first round trip, the later ones (twenty in all, unless said otherwise) must leave the live objects and
// the heap where they were.
void CountGrowth(benchmark::State& state, GeneratedTown& town, const std::function<bool()>& roundTrip, int times = 20) {
  // Under callgrind its figures are left out, and its round trips would take the better part of an hour.
  if (CountsInstructions()) return;
  const auto settle = [&] {
    town.Host.RunFor(3s);
    malloc_trim(0);
  };
  settle();
  const double objects = LiveObjectCount();
  const double heap = static_cast<double>(mallinfo2().uordblks);
  for (int trip = 1; trip < times; ++trip) {
    if (!roundTrip()) return state.SkipWithError("A later round trip does not end");
    settle();
  }
  state.counters["live_objects"] = objects;
  state.counters["live_growth_pct"] = (LiveObjectCount() - objects) * 100 / objects;
  state.counters["heap_MB"] = heap / 1'048'576;
  state.counters["heap_growth_pct"] = (static_cast<double>(mallinfo2().uordblks) - heap) * 100 / heap;
}

// Home again: from the schedule's island, a temporary expedition's map, loaded and played, through the town's own
// list, to the town.
void Return(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  if (!AwaitTheIsland(town)) return state.SkipWithError("The schedule's first island does not start");
  Player::CloseAds();
  for (auto _ : Measured(state)) {
    PauseMeasuring(state);
    const bool onTheIsland = Travel(town, "event_1");
    town.Host.RunFor(3s);
    ResumeMeasuring(state);
    if (!onTheIsland) return state.SkipWithError("The island does not load");
    if (!Travel(town, "town")) return state.SkipWithError("The town does not come back");
  }
  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
  CountGrowth(state, town, [&] { return Travel(town, "event_1") && Travel(town, "town"); });
}

// From the Visit button's command to a friend's farm of as many stored items as the player's own, once it takes taps.
// The way home is not timed; twenty visits and ways home report how far the live objects and the heap grew.
void Visit(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  Json farm = TownWithItems(state.range(0), {});
  farm.Set("_id", "an:friend");
  town.Game.Server().Server().States().Save("state", "an:friend", {.Document = std::move(farm)});
  town.Launch();
  town.Host.RunFor(5s);
  Player::CloseAds();
  const auto visit = [&] {
    const Task<> visited = VisitFriendCommand("an:friend").Execute();
    const auto standing = [&] {
      return visited.IsSucceeded() && Session::Provider::TryGet<IPlayerProfileProvider>() &&
             !Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(typeid(GameLoadingUIModel));
    };
    const auto takesTaps = [] { return !LookFor("LoadingScreen").IsVisible; };
    return town.Host.RunUntil(standing, 600s) && town.Host.RunUntil(takesTaps, 10s);
  };
  for (auto _ : Measured(state)) {
    if (!visit()) return state.SkipWithError("The friend's farm does not open");
    PauseMeasuring(state);
    const bool home = Travel(town, "town");
    town.Host.RunFor(3s);
    ResumeMeasuring(state);
    if (!home) return state.SkipWithError("The town does not come back");
  }
  CountGrowth(state, town, [&] { return visit() && Travel(town, "town"); });
}

// Out to Misty Cove and home: both loads, from a town that takes taps to a town that takes taps again.
void Trip(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  town.Host.RunFor(5s);
  // The video that a grown farm's player is shown on their own goes first, as a player would close it.
  Player::CloseAds();
  const auto roundTrip = [&] { return Travel(town, "location_1") && Travel(town, "town"); };
  for (auto _ : Measured(state))
    if (!roundTrip()) return state.SkipWithError("The trip to Misty Cove and home does not end");
  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
  CountGrowth(state, town, roundTrip);
}

// Out to the battle pass's map and home: from a town that takes taps to the map under its screen, and back to a town
// that takes taps again.
void BattlePassTrip(benchmark::State& state) {
  GeneratedTown town(state.range(0), {.BattlePass = true});
  town.Launch();
  StartBattlePassTasks(state, town);
  town.Host.RunFor(5s);
  Player::CloseAds();
  const auto module = BattlePassLocation::ActiveModule();
  if (!module || !module->Data()) return state.SkipWithError("No battle pass season runs");
  const std::string id = module->Data()->Id;
  const auto loadingShows = [] {
    return Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(typeid(GameLoadingUIModel));
  };
  const auto takesTaps = [] { return !LookFor("LoadingScreen").IsVisible; };
  const auto toTheMap = [&] {
    LoadBattlePassLocationCommand(id).Execute().Forget();
    const auto onTheMap = [&] { return BattlePassLocation::IsMapLoaded() && !PlaceLoads::Runs() && !loadingShows(); };
    return town.Host.RunUntil(onTheMap, 600s) && town.Host.RunUntil(takesTaps, 10s);
  };
  const auto home = [&] {
    const Task<> closed = CloseBattlePassLocationCommand{}.Execute();
    const auto inTheTown = [&] {
      return closed.IsSucceeded() && LocationUtility::Service()->GetCurrentLocationUid() == "town" && !loadingShows();
    };
    return town.Host.RunUntil(inTheTown, 600s) && town.Host.RunUntil(takesTaps, 10s);
  };
  const auto roundTrip = [&] { return toTheMap() && home(); };
  for (auto _ : Measured(state))
    if (!roundTrip()) return state.SkipWithError("The trip to the battle pass map and home does not end");
  CountGrowth(state, town, roundTrip);
}

// A grown town with the whole season at work, built anew in the same process as a reload from inside the game does
// (after an error, or the player's restart), until its town takes taps again; fifty of them.
void Reload(benchmark::State& state) {
  GeneratedTown town(state.range(0), SeasonSetup());
  town.Launch();
  town.Host.RunFor(5s);
  Player::CloseAds();
  const auto reload = [&] {
    const Task<> reloaded = ReloadGameCommand().Execute();
    const auto takesTaps = [] { return !LookFor("LoadingScreen").IsVisible; };
    if (!town.Host.RunUntil([&] { return reloaded.IsSucceeded(); }, 600s) || !town.Host.RunUntil(takesTaps, 10s))
      return false;
    town.Host.RunFor(2s);
    Player::CloseAds();
    return true;
  };
  for (auto _ : Measured(state))
    if (!reload()) return state.SkipWithError("The reload does not end");
  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
  CountGrowth(state, town, reload, 50);
}

// Each of these also goes on for a score of round trips or reloads to count the growth: three runs are enough.
BENCHMARK(Return)->Arg(5000)->Iterations(1)->Repetitions(Repeats(3))->Unit(benchmark::kMillisecond);
BENCHMARK(Trip)->Arg(5000)->Iterations(1)->Repetitions(Repeats(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BattlePassTrip)->Arg(5000)->Iterations(1)->Repetitions(Repeats(3))->Unit(benchmark::kMillisecond);
BENCHMARK(Visit)->Arg(5000)->Iterations(1)->Repetitions(Repeats(3))->Unit(benchmark::kMillisecond);
BENCHMARK(Reload)->Arg(5000)->Iterations(1)->Repetitions(Repeats(3))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tidewell
