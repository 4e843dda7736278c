/*
 * Takes a headless game from its start onto a map of tiles and measures frames there. The farm
 * gives the player's state, EnterMap plays the game forward until the map is on screen,
 * FarthestReach picks a cell to send a character to, and MeasureMapFrames steps the host once for
 * each measured pass and leaves its averages as counters on the benchmark's state.
 */
#include "bench/game/tiled_maps.h"

#include <chrono>
#include <deque>
#include <map>

#include "app/local_server_transport.h"
#include "bench/frame_times.h"
#include "bench/measured.h"
#include "engine/host/headless_host.h"
#include "engine/loop/workers.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/loading/game_loading_ui.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {

Json FarmPastTheLesson(int level) {
  Json closed = Json::Array();
  for (const char* uid : {"sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
                          "fill_order", "quest:location_1_open_tutorial"})
    closed.Add(uid);
  Json state = Json::Parse(R"({ "locations": { "town": { "state": "started" } },
    "consumables": { "energy": 200, "coin": 500, "diamond": 20 },
    "persistentData": { "expeditions_available": "true", "welcome_heard": "yes" } })");
  state.Find("consumables")->Set("level", level);
  state.Set("quests", Json::Object({{"closed", closed}}));
  return state;
}

bool EnterMap(HeadlessHost& host, const std::string& uid, TimeSpan inTown) {
  const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
  if (!host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) return false;
  host.RunFor(inTown);
  // Waiting begins before the load is asked for, so its message cannot slip by; the filter ignores
  // the loads of other locations.
  const Task<> landed = WaitForMessage<Message::Location::Event::LoadComplete>(
      [uid](const Message::Location::Event::LoadComplete& loaded) { return loaded.LocationUid == uid; });
  LoadLocationCommand(uid).Execute().Forget();
  // The load's message is not enough: the loading popup must be gone from the elements too, and
  // after that the loading screen itself, which gets 10 seconds more.
  const auto onTheMap = [&] {
    return landed.IsSucceeded() &&
           !Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(typeid(GameLoadingUIModel));
  };
  if (!host.RunUntil(onTheMap, 600s) || !host.RunUntil([] { return !LookFor("LoadingScreen").IsVisible; }, 10s))
    return false;
  // The fog settles and the bubbles of the first obstacles come up.
  host.RunFor(5s);
  return true;
}

// A breadth-first search, so a cell is first met by its shortest way. Among equally far cells the
// first one found stays. The start, at 0 steps, is never the result: with nothing else to tap, the
// result is empty.
std::optional<Vector2Int> FarthestReach(const ILocationTilesModule& tiles, Vector2Int start,
                                        std::optional<int> longest) {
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
    // With `longest` at 3, a cell 3 steps away can still be the result but its neighbours are not
    // looked at; without a value this never holds and the search covers the whole connected area.
    if (here == longest) continue;
    for (const Vector2Int offset : {Vector2Int{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
      const Vector2Int next{cell.X + offset.X, cell.Y + offset.Y};
      // The emplace both records the distance and refuses a cell already seen, so each cell is
      // queued once.
      if (!tiles.IsWalkable(next) || !steps.emplace(std::pair{next.X, next.Y}, here + 1).second) continue;
      open.push_back(next);
    }
  }
  return farthest;
}

void MeasureMapFrames(benchmark::State& state, HeadlessHost& host, const LocalServerTransport& server,
                      const std::function<void()>& sendOn, const std::function<bool()>& isMoving,
                      const std::string& movingCounter) {
  FrameTimes frames(state);
  TimeWithoutAnswers time(server);
  int64_t movingFrames = 0;
  double serverTime = 0;
  double workerTime = 0;
  for (auto _ : Measured(state)) {
    time.Begin();
    // The wait time is a running total, so this frame's share is the difference.
    const auto waitedBefore = WorkerWaitTime();
    if (sendOn) sendOn();
    host.Step();
    const std::chrono::duration<double> waiting = WorkerWaitTime() - waitedBefore;
    frames.Add(time.End(state, waiting));
    serverTime += time.AnsweringUs();
    workerTime += waiting.count() * 1e6;
    if (isMoving()) ++movingFrames;
  }
  // Without a frame the averages below would divide by zero.
  if (frames.Count() == 0) return;
  const auto count = static_cast<double>(frames.Count());
  state.counters["items"] = static_cast<double>(LocationItemsUtility::Provider()->GetLocationItems().size());
  // A percentage: 2,700 moving frames of 3,000 give 90.
  state.counters[movingCounter] = static_cast<double>(movingFrames) * 100 / count;
  state.counters["server_us"] = serverTime / count;
  state.counters["worker_us"] = workerTime / count;
  frames.Report(state);
}

}  // namespace Tidewell
