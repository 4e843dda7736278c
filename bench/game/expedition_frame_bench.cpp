#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "app/game_application.h"
#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "base/json/json.h"
#include "bench/measured.h"
#include "engine/host/headless_host.h"
#include "engine/mobile/ad_sdk.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/location/lifecycle/location_loading_commands.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/location_character.h"
#include "game/location/tiles/location_character_module.h"
#include "game/location/tiles/location_character_view.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/loading/game_loading_ui.h"
#include "server/local_server.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// A farm past the lesson whose player has opened the expeditions, with energy for the cove; below the level from
// which a video plays on its own over the game.
Json CoveVisitor() {
  Json closed = Json::Array();
  for (const char* uid : {"sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
                          "fill_order", "quest:location_1_open_tutorial"})
    closed.Add(uid);
  Json state = Json::Parse(R"({ "locations": { "town": { "state": "started" } },
    "consumables": { "level": 7, "energy": 200, "coin": 500, "diamond": 20 },
    "persistentData": { "expeditions_available": "true", "welcome_heard": "true" } })");
  state.Set("quests", Json::Object({{"closed", closed}}));
  return state;
}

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

// The longest walk from `start` over the open ground that the explorer takes on foot: a way of at most thirteen steps
// is shorter than those it jumps.
std::optional<Vector2Int> FarthestWalk(const ILocationTilesModule& tiles, Vector2Int start) {
  constexpr int LongestWalk = 13;
  std::map<std::pair<int, int>, int> steps{{{start.X, start.Y}, 0}};
  std::deque<Vector2Int> open{start};
  std::optional<Vector2Int> farthest;
  int farthestSteps = 0;
  while (!open.empty()) {
    const Vector2Int cell = open.front();
    open.pop_front();
    const int here = steps.at({cell.X, cell.Y});
    if (here > farthestSteps && tiles.PositionIsClickable(cell, false)) {
      farthest = cell;
      farthestSteps = here;
    }
    if (here == LongestWalk) continue;
    for (const Vector2Int offset : {Vector2Int{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
      const Vector2Int next{cell.X + offset.X, cell.Y + offset.Y};
      if (!tiles.IsWalkable(next) || !steps.emplace(std::pair{next.X, next.Y}, here + 1).second) continue;
      open.push_back(next);
    }
  }
  return farthest;
}

struct CoveGame {
  CoveGame() {
    AdSdk::SetHasUserConsent(true);
    Game.Server().SetPlayerState(CoveVisitor());
    // No island of the schedule announces itself over the cove.
    Game.Server().Server().SetEventsSchedule(LocalServer::NoEventsSchedule());
  }

  // From the town to Misty Cove, as its entry in the locations' popup does, and on until the cove takes taps. No
  // explorer when it does not get there.
  Explorer Land() {
    const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
    if (!Host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) return {};
    Host.RunFor(3s);
    const Task<> landed = WaitForMessage<Message::Location::Event::LoadComplete>(
        [](const Message::Location::Event::LoadComplete& loaded) { return loaded.LocationUid == "location_1"; });
    LoadLocationCommand("location_1").Execute().Forget();
    const auto onTheCove = [&] {
      return landed.IsSucceeded() &&
             !Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(typeid(GameLoadingUIModel));
    };
    if (!Host.RunUntil(onTheCove, 600s) || !Host.RunUntil([] { return !LookFor("LoadingScreen").IsVisible; }, 10s))
      return {};
    // The fog settles and the bubbles of the first obstacles come up.
    Host.RunFor(5s);
    Explorer explorer;
    explorer.Logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
    explorer.Module = explorer.Logic ? As<LocationCharacterModule>(explorer.Logic->CharacterModule()) : nullptr;
    return explorer;
  }

  TemporaryFolder DataFolder;
  HeadlessHost Host{{.DataFolder = DataFolder.Path()}};
  GameApplication Game{{}};
};

// Frames of Misty Cove as the player sees it on landing, short of drawing: with the explorer standing, or walking to
// and fro across the open ground from the first frame measured to the last. Beside the mean, the slowest frame, and
// the share of frames in which the explorer was on its way.
void ExpeditionFrameOf(benchmark::State& state, bool walking) {
  CoveGame cove;
  const Explorer explorer = cove.Land();
  if (!explorer.View()) return state.SkipWithError("Misty Cove does not load, or has no explorer");
  const Vector2Int landing = explorer.Module->Position();
  const auto far = FarthestWalk(*explorer.Logic->LocationTilesModule(), landing);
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

  // The local server answers inside the frame only on the virtual clock; a real window answers on a worker, so its
  // share, the saving of each step's cell among it, is left out of the frame and shown on its own.
  const LocalServerTransport& server = cove.Game.Server();
  std::vector<double> frames;
  frames.reserve(state.max_iterations);
  int64_t walkingFrames = 0;
  double serverTime = 0;
  for (auto _ : Measured(state)) {
    const auto begin = std::chrono::steady_clock::now();
    const auto answeredBefore = server.InlineAnswerTime();
    if (walking) sendOnAtTheEnd();
    cove.Host.Step();
    const std::chrono::duration<double> answering = server.InlineAnswerTime() - answeredBefore;
    const std::chrono::duration<double> frame = std::chrono::steady_clock::now() - begin - answering;
    state.SetIterationTime(frame.count());
    frames.push_back(frame.count() * 1e6);
    serverTime += answering.count() * 1e6;
    if (explorer.IsWalking()) ++walkingFrames;
  }
  std::ranges::sort(frames);
  state.counters["items"] = static_cast<double>(LocationItemsUtility::Provider()->GetLocationItems().size());
  if (walking) state.counters["way_cells"] = std::abs(far->X - landing.X) + std::abs(far->Y - landing.Y);
  state.counters["walking_pct"] = static_cast<double>(walkingFrames) * 100 / static_cast<double>(frames.size());
  state.counters["server_us"] = serverTime / static_cast<double>(frames.size());
  state.counters["p99_us"] = frames.at(frames.size() * 99 / 100);
  state.counters["max_us"] = frames.back();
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
