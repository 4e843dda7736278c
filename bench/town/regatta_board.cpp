#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

#include "app/local_server_transport.h"
#include "bench/measured.h"
#include "bench/town/generated_town.h"
#include "bench/town/town_features.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/widgets/lists/list_target.h"
#include "server/local_server.h"

namespace Tidewell {
namespace {

// A task of the boat as the server keeps it, from one of the boat's own: free, or the player's, taken that long ago and
// done, run out or given up.
enum class BoardTask { Free, Done, Failed, GivenUp };

Json BoardTaskOf(const Json& model, BoardTask kind, const std::string& player, int64_t takenAt) {
  Json task = Json::Object();
  for (const char* key : {"number", "tokens", "score", "dif", "type", "consumable", "duration"})
    if (!model[key].IsNull()) task.Set(key, model[key]);
  if (kind == BoardTask::Free) return task;
  task.Set("assignee", player);
  task.Set("assignedTime", takenAt);
  task.Set("endTime", takenAt + 600);
  if (kind == BoardTask::Done) {
    task.Set("done", true);
    task.Set("doneTime", takenAt + 300);
  }
  if (kind == BoardTask::GivenUp) task.Set("canceled", true);
  return task;
}

// The board's lists as they are bound: the new tasks, those in progress and the journal, or none while it loads.
struct BoardLists {
  size_t New = 0;
  size_t Journal = 0;
};

Ref<IUiElementHandler> TabsPopup() {
  return Session::Service::Get<IUiService>()->ElementsModule()->TryGetHandler(
      [](const Ref<IUiElementHandler>& handler) { return Is<RegattaTabsPopupModel>(handler->Model()); });
}

// Looked up below the popup's own element: a search of the whole scene would pass every item of the town.
BoardLists BoundBoardLists() {
  const auto popup = TabsPopup();
  const auto view = popup ? popup->View() : nullptr;
  const auto root = view ? view->GetSceneObject() : nullptr;
  if (!root) return {};
  const auto list = [&root](const char* path) {
    const auto items = root->Find(path);
    const auto target = items ? items->GetComponent<ListTarget>() : nullptr;
    return target ? target->Elements().size() : size_t{0};
  };
  return {.New = list("Body/Content/TaskBoard/Tasks/Board/Viewport/Items/New"),
          .Journal = list("Body/Content/TaskBoard/Tasks/Journal/List/Viewport/Items")};
}

// The task board of a town of so many items, from its status request to its bound lists: sixty free tasks and forty of
// the player's in the journal.
void RegattaBoard(benchmark::State& state) {
  constexpr size_t FreeTasks = 60;
  constexpr size_t JournalTasks = 40;
  GeneratedTown town(state.range(0));
  const int64_t clan = SeatInRegatta(town);
  town.Launch();
  WaitForTheRace(town);
  town.Host.RunFor(5s);
  LocalServer& server = town.Game.Server().Server();
  const Json race = server.RegattaRaceOf(clan);
  Json models = Json::Array();
  for (const Json& boat : race["boats"].Items())
    if (boat.Get<int64_t>("neighborhood") == clan) models = boat["tasks"];
  if (models.Size() == 0) throw Error("The clan's boat has no tasks");
  const std::string player = town.Game.Server().PlayerState()["_id"].As<std::string>();
  const int64_t now = ToServerTime(ITimeService::Now());
  Json tasks = Json::Array();
  for (size_t index = 0; index < FreeTasks + JournalTasks; ++index) {
    const Json& model = models.Items()[index % models.Size()];
    if (index < FreeTasks) {
      tasks.Add(BoardTaskOf(model, BoardTask::Free, player, 0));
      continue;
    }
    const size_t own = index - FreeTasks;
    const BoardTask kind = own % 3 == 0 ? BoardTask::Done : own % 3 == 1 ? BoardTask::Failed : BoardTask::GivenUp;
    tasks.Add(BoardTaskOf(model, kind, player, now - 3600 - static_cast<int64_t>(own) * 900));
  }
  if (!server.SetRegattaTasks(clan, std::move(tasks))) throw Error("The clan's race is not on the server");
  const auto bound = [] {
    const BoardLists lists = BoundBoardLists();
    return lists.New == FreeTasks && lists.Journal == JournalTasks;
  };
  int frames = 0;
  for (auto _ : Measured(state)) {
    ShowRegattaTabsPopupCommand{}.Execute().Forget();
    while (!bound()) {
      if (++frames > 100'000) throw Error("The board does not bind its lists");
      town.Host.Step();
    }
    PauseMeasuring(state);
    const auto popup = TabsPopup();
    Session::Service::Get<IUiService>()->ElementsModule()->HideElement(popup->Model(), true).Forget();
    if (!town.Host.RunUntil([] { return !TabsPopup(); }, 60s)) throw Error("The board does not close");
    town.Host.Step();
    ResumeMeasuring(state);
  }
  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
  // The frames the board took, and what a frame of the town costs with the board open and at rest: the share of the
  // time that is the town's own.
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  ShowRegattaTabsPopupCommand{}.Execute().Forget();
  if (!town.Host.RunUntil(bound, 60s)) throw Error("The board does not bind its lists");
  town.Host.RunFor(2s);
  const auto begin = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 100; ++frame) town.Host.Step();
  state.counters["rest_frame_us"] =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() / 100;
}

BENCHMARK(RegattaBoard)->Name("Regatta/Board")->Arg(500)->Arg(5000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tidewell
