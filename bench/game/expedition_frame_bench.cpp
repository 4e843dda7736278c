#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/game_application.h"
#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "bench/bench_host.h"
#include "bench/content_folder.h"
#include "bench/game/tiled_maps.h"
#include "engine/host/headless_host.h"
#include "engine/mobile/ad_sdk.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/location_character.h"
#include "game/location/tiles/location_character_module.h"
#include "game/location/tiles/location_character_view.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "server/local_server.h"

namespace Tidewell {
namespace {

// The explorer and what it walks on, on the map on screen.
struct Explorer {
  Ref<ITiledLocationLogic> Logic;
  Ref<LocationCharacterModule> Module;

  Ref<LocationCharacterView> View() const {
    return Module && Module->Character() ? Module->Character()->CharacterView() : nullptr;
  }
  bool IsWalking() const {
    const auto view = View();
    return view && Module->IsBusy() && view->CurrentState() == LocationCharacterActionType::Walk;
  }
};

// A way of at most thirteen steps is shorter than those the explorer jumps.
constexpr int LongestWalk = 13;

struct CoveGame {
  // Below the level from which a video plays on its own over the game.
  CoveGame() {
    AdSdk::SetHasUserConsent(true);
    Game.Server().SetPlayerState(FarmPastTheLesson(7));
    // No island of the schedule announces itself over the cove.
    Game.Server().Server().SetEventsSchedule(LocalServer::NoEventsSchedule());
  }

  // From the town to Misty Cove. No explorer when it does not get there.
  Explorer Land() {
    if (!EnterMap(Host, "location_1", 3s)) return {};
    Explorer explorer;
    explorer.Logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
    explorer.Module = explorer.Logic ? As<LocationCharacterModule>(explorer.Logic->CharacterModule()) : nullptr;
    return explorer;
  }

  TemporaryFolder DataFolder;
  HeadlessHost Host{BenchHost(DataFolder.Path())};
  GameApplication Game{{.ContentFolder = StarterPack()}};
};

// Frames of Misty Cove as the player sees it on landing, short of drawing: with the explorer standing, or walking to
// and fro across the open ground from the first frame measured to the last (`walking_pct`).
void ExpeditionFrameOf(benchmark::State& state, bool walking) {
  CoveGame cove;
  const Explorer explorer = cove.Land();
  if (!explorer.View()) return state.SkipWithError("Misty Cove does not load, or has no explorer");
  const Vector2Int landing = explorer.Module->Position();
  const auto far = FarthestReach(*explorer.Logic->LocationTilesModule(), landing, LongestWalk);
  if (walking && !far) return state.SkipWithError("The explorer has nowhere to walk");
  // To and fro between the landing and the far end. As it steps into the last cell of one way it is sent back, as a
  // player taps ahead of it, so that it never comes to a stop.
  int legs = 0;
  const auto end = [&] { return legs % 2 == 1 ? *far : landing; };
  const auto sendOnAtTheEnd = [&] {
    if (legs > 0 && explorer.Module->IsBusy() && explorer.Module->Position() != end()) return;
    ++legs;
    explorer.Module->StartTask(end(), false);
  };
  if (walking) {
    sendOnAtTheEnd();
    if (!cove.Host.RunUntil([&] { return explorer.IsWalking(); }, 5s)) return state.SkipWithError("No walk starts");
  }
  // The saving of each step's cell is among the server's answers.
  MeasureMapFrames(
      state, cove.Host, cove.Game.Server(), walking ? sendOnAtTheEnd : std::function<void()>(),
      [&explorer] { return explorer.IsWalking(); }, "walking_pct");
  if (walking) state.counters["way_cells"] = std::abs(far->X - landing.X) + std::abs(far->Y - landing.Y);
}

void ExpeditionFrameWalking(benchmark::State& state) { ExpeditionFrameOf(state, true); }
void ExpeditionFrameStanding(benchmark::State& state) { ExpeditionFrameOf(state, false); }

}  // namespace

BENCHMARK(ExpeditionFrameWalking)
    ->Name("ExpeditionFrame/Walking")
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ExpeditionFrameStanding)
    ->Name("ExpeditionFrame/Standing")
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace Tidewell
