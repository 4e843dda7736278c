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
#include "game/events/underwater/character/submarine_character.h"
#include "game/events/underwater/character/underwater_character_module.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/location/lifecycle/location_loading_commands.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/location_tiles_module.h"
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

// A level-8 farm past the lesson while the server lists the dive.
Json Diver() {
  Json closed = Json::Array();
  for (const char* uid : {"sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
                          "fill_order", "quest:location_1_open_tutorial"})
    closed.Add(uid);
  Json state = Json::Parse(R"({ "locations": { "town": { "state": "started" } },
    "consumables": { "level": 8, "energy": 200, "coin": 500, "diamond": 20 },
    "persistentData": { "expeditions_available": "true", "welcome_heard": "true" } })");
  state.Set("quests", Json::Object({{"closed", closed}}));
  return state;
}

// The farthest open water that the submarine can reach from `start`, by steps over walkable cells.
std::optional<Vector2Int> FarthestWater(const ILocationTilesModule& tiles, Vector2Int start) {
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
    for (const Vector2Int offset : {Vector2Int{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const Vector2Int next{cell.X + offset.X, cell.Y + offset.Y};
      if (!tiles.IsWalkable(next) || !steps.emplace(std::pair{next.X, next.Y}, here + 1).second) continue;
      open.push_back(next);
    }
  }
  return farthest;
}

struct DiveGame {
  DiveGame() {
    AdSdk::SetHasUserConsent(true);
    Game.Server().SetPlayerState(Diver());
    Game.Server().Server().SetEventsSchedule(LocalServer::NoEventsSchedule());
  }

  // From the town into the Pearl Deep, until the map takes taps. No module when it does not get there.
  Ref<UnderwaterCharacterModule> Dive() {
    const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
    if (!Host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) return nullptr;
    Host.RunFor(10s);
    const Task<> landed = WaitForMessage<Message::Location::Event::LoadComplete>(
        [](const Message::Location::Event::LoadComplete& loaded) { return loaded.LocationUid == "underwater_1"; });
    LoadLocationCommand("underwater_1").Execute().Forget();
    const auto inTheDeep = [&] {
      return landed.IsSucceeded() &&
             !Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(typeid(GameLoadingUIModel));
    };
    if (!Host.RunUntil(inTheDeep, 600s) || !Host.RunUntil([] { return !LookFor("LoadingScreen").IsVisible; }, 10s))
      return nullptr;
    Host.RunFor(5s);
    Logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
    return Logic ? As<UnderwaterCharacterModule>(Logic->CharacterModule()) : nullptr;
  }

  TemporaryFolder DataFolder;
  HeadlessHost Host{{.DataFolder = DataFolder.Path()}};
  GameApplication Game{{}};
  Ref<ITiledLocationLogic> Logic;
};

// Frames of the dive as the player sees it, short of drawing: the submarine standing, or sailing to and fro across
// the open water from the first frame measured to the last. Beside the mean, the slowest frame and the share of
// frames in which it was on its way.
void UnderwaterFrameOf(benchmark::State& state, bool sailing) {
  DiveGame dive;
  const auto submarine = dive.Dive();
  if (!submarine || !submarine->Submarine()) return state.SkipWithError("The Pearl Deep does not load");
  const Vector2Int start = submarine->Position();
  const auto far = FarthestWater(*dive.Logic->LocationTilesModule(), start);
  if (sailing && !far) return state.SkipWithError("The submarine has nowhere to sail");
  // Plain moves are no queued jobs: whether it sails is told by its start and end of a move.
  bool moving = false;
  const Subscription started = Message::Underwater::SubmarineStartMove::Subscribe([&moving] { moving = true; });
  const Subscription ended = Message::Underwater::SubmarineEndMove::Subscribe([&moving] { moving = false; });
  int legs = 0;
  // Sent on at the end of each leg, as a player taps ahead of it, so that it never stops for long.
  const auto sendOnAtTheEnd = [&] {
    if (moving) return;
    ++legs;
    submarine->StartTask(legs % 2 == 1 ? *far : start, false);
  };
  if (sailing) {
    sendOnAtTheEnd();
    if (!dive.Host.RunUntil([&] { return moving; }, 5s)) return state.SkipWithError("No voyage starts");
  }
  const LocalServerTransport& server = dive.Game.Server();
  std::vector<double> frames;
  frames.reserve(state.max_iterations);
  int64_t sailingFrames = 0;
  for (auto _ : Measured(state)) {
    const auto begin = std::chrono::steady_clock::now();
    const auto answeredBefore = server.InlineAnswerTime();
    if (sailing) sendOnAtTheEnd();
    dive.Host.Step();
    const std::chrono::duration<double> answering = server.InlineAnswerTime() - answeredBefore;
    const std::chrono::duration<double> frame = std::chrono::steady_clock::now() - begin - answering;
    state.SetIterationTime(frame.count());
    frames.push_back(frame.count() * 1e6);
    if (moving) ++sailingFrames;
  }
  std::ranges::sort(frames);
  state.counters["items"] = static_cast<double>(LocationItemsUtility::Provider()->GetLocationItems().size());
  if (sailing) state.counters["way_cells"] = std::abs(far->X - start.X) + std::abs(far->Y - start.Y);
  state.counters["sailing_pct"] = static_cast<double>(sailingFrames) * 100 / static_cast<double>(frames.size());
  state.counters["max_us"] = frames.back();
}

void UnderwaterFrameSailing(benchmark::State& state) { UnderwaterFrameOf(state, true); }
void UnderwaterFrameStanding(benchmark::State& state) { UnderwaterFrameOf(state, false); }

}  // namespace

BENCHMARK(UnderwaterFrameSailing)
    ->Name("UnderwaterFrame/Sailing")
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(UnderwaterFrameStanding)
    ->Name("UnderwaterFrame/Standing")
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace Tidewell
