#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

#include "app/local_server_transport.h"
#include "bench/measured.h"
#include "bench/town/generated_town.h"
#include "engine/render/camera.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/input/pointer/raycast_utility.h"
#include "game/location_items/placement/place_commands.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/narrative/quest_popup/show_quest_popup_command.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/social/people/i_people_service.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/ui_messages.h"
#include "server/local_server.h"
#include "server/state/state_store.h"

namespace Tidewell {
namespace {

// What every listener hears of one tap on open ground, and of the hide of an element that is not theirs.
void Tap(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  town.Host.RunFor(5s);
  const auto ground = New<WorldClickTarget>();
  const auto other = UiElementModel::Empty();
  for (auto _ : Measured(state)) {
    Message::Input::PointerDown::Publish();
    Message::Input::Click::Publish(ground);
    Message::Ui::Element::Hid::Publish(other, nullptr);
  }
}

// What lies under a finger in the middle of the view, as the player sees it: the outlines there, and the art of every
// object that shows there.
void Pick(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  town.Host.RunFor(5s);
  const auto camera = Session::Service::Get<ICameraService>()->Container()->GetCameraController()->GetCamera();
  const Vector3 middle = camera->ViewportToWorldPoint({0.5f, 0.5f, 10});
  for (auto _ : Measured(state)) benchmark::DoNotOptimize(RaycastUtility::GetIntersections(middle));
}

// One update of a running quest, and the frame in which every hold of the lesson, the quest button and the open
// details card have heard it, in a town where a tenth of the items are held for the lesson.
void QuestUpdate(benchmark::State& state) {
  GeneratedTown town(state.range(0), {.LessonHolds = true});
  town.Launch();
  town.Host.RunFor(5s);
  ShowQuestPopupCommand{.QuestUid = "sow_wheat"}.Execute().Forget();
  town.Host.RunFor(2s);
  const auto quest = QuestServiceExtensions::TryGetQuest(*Session::Service::Get<IQuestsService>(), "sow_wheat");
  if (!quest) throw Error("The first quest does not run");
  double published = 0;
  for (auto _ : Measured(state)) {
    const auto begin = std::chrono::steady_clock::now();
    Message::Quest::Updated::Publish(quest, true, false);
    published += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    town.Host.Step();
  }
  // The message itself, apart from the frame in which the holds choose again.
  state.counters["publish_us"] = published / static_cast<double>(state.iterations());
}

// Where the shop offers a new gazebo: in rings round the middle of the view, with room round it.
void ShopSpot(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  const Vector2Int middle =
      Placement::Grid()->GetAxialPosition(Session::Service::Get<ICameraService>()->GetWorldCenter());
  for (auto _ : Measured(state))
    benchmark::DoNotOptimize(FindOptimalLocationPositionCommand{middle, {2, 2}, 50, "gazebo"}.Execute().Result());
}

// One batch of players' records that the game has not met, against the local server.
void GetPlayers(benchmark::State& state) {
  const int64_t count = state.range(0);
  GeneratedTown town(10);
  constexpr int Rounds = 10;
  for (int round = 0; round < Rounds; ++round)
    for (int64_t index = 0; index < count; ++index) {
      const std::string id = "an:p" + std::to_string(round) + "_" + std::to_string(index);
      Json document = Json::Object({{"_id", id},
                                    {"firstName", "Friend " + std::to_string(index)},
                                    {"consumables", Json::Object({{"level", 3 + index % 20}, {"coin", 400}})}});
      town.Game.Server().Server().States().Save("state", id, {.Document = std::move(document)});
    }
  town.Launch();
  town.Host.RunFor(3s);
  int round = 0;
  for (auto _ : Measured(state)) {
    std::vector<std::string> ids;
    ids.reserve(count);
    for (int64_t index = 0; index < count; ++index)
      ids.push_back("an:p" + std::to_string(round) + "_" + std::to_string(index));
    ++round;
    const auto players = Session::Service::Get<IPeopleService>()->GetPlayers(std::move(ids));
    if (!town.Host.RunUntil([&] { return players.IsDone(); }, 600s) || !players.IsSucceeded() ||
        static_cast<int64_t>(players.Result().size()) != count)
      return state.SkipWithError("The records do not come");
  }
}

BENCHMARK(GetPlayers)->Arg(100)->Arg(1000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(Tap)->Arg(500)->Arg(5000)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pick)->Arg(500)->Arg(5000)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(QuestUpdate)->Arg(500)->Arg(5000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShopSpot)->Arg(500)->Arg(5000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tidewell
