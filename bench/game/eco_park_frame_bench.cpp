/*
 * Measures single frames of a running park filled with a chosen number of animals. A content pack
 * with that many animals per family is built once, and a player state owning the same animals is
 * handed to the server; the two agree only through the animal names, which both build alike. The
 * game is then launched, sent to the park and left to settle before its frames are timed one by
 * one.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

#include "app/game_application.h"
#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "bench/bench_host.h"
#include "bench/content_folder.h"
#include "bench/frame_times.h"
#include "bench/measured.h"
#include "engine/host/headless_host.h"
#include "engine/mobile/ad_sdk.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/loading/game_loading_ui.h"
#include "server/local_server.h"
#include "tools/journey/screen_search.h"
#include "tools/pack_builder/content_files.h"
#include "tools/pack_builder/pack_builder.h"
#include "tools/pack_builder/pack_plan.h"

namespace Tidewell {
namespace {

constexpr const char* Families[] = {"deer", "duck", "fox"};

// The starter pack whose families have `perFamily` animals each: the three of the content, and copies of the dad.
const std::string& PackWithAnimals(int perFamily) {
  // Kept for the life of the process, so a size asked for again is not written again. Entries of a
  // std::map do not move when others are added, so a folder handed out earlier stays valid.
  static std::map<int, TemporaryFolder> folders;
  const auto [found, isNew] = folders.try_emplace(perFamily);
  if (!isNew) return found->second.Path();
  ContentFiles content = ReadContentFolder(ContentFolder());
  for (const char* family : Families) {
    Json animals = Json::Array();
    for (int index = 0; index < perFamily; ++index) {
      const std::string uid = std::string(family) + "_bench_" + std::to_string(index);
      // Index 0 walks at 1.2, index 7 at 1.9 and index 8 at 1.2 again. The doubled braces come out
      // of Format as single ones.
      content["eco_park/Consumables/" + uid + ".json"] =
          Format(R"({{ "$type": "AnimalConfig", "_animalType": "Dad", "_moveSpeed": {}, "_avatar": "emoji:🦌",
                       "_bigAvatar": "emoji:🦌", "_viewReference": "EcoPark/Animals/{}_dad",
                       "_rescueCostConsumable": {{ "ItemConsumableConfig": "Consumables/happiness", "Count": 20 }} }})",
                 1.2 + 0.1 * (index % 8), family);
      animals.Add("Consumables/" + uid);
    }
    const std::string path = std::string("eco_park/Animals/") + family + ".json";
    Json config = ParseContentFile(path, content.at(path));
    // The generated list takes the place of the one in the content, so the family lists exactly
    // `perFamily` animals.
    config.Set("_animals", animals);
    content[path] = config.ToText();
  }
  WritePack(MakePack(std::move(content)), found->second.Path());
  return found->second.Path();
}

// A level-8 farm that has opened the whole park and brought every animal of its families home.
Json ParkKeeper(int perFamily) {
  Json consumables = Json::Parse(R"({ "level": 8, "coin": 500, "diamond": 20 })");
  for (const char* family : Families) {
    consumables.Set(std::string(family) + "_house_level", 3);
    // The names must be those PackWithAnimals makes, such as deer_bench_0, or the farm would own
    // animals that the pack does not have.
    for (int index = 0; index < perFamily; ++index)
      consumables.Set(std::string(family) + "_bench_" + std::to_string(index), 1);
  }
  Json state = Json::Parse(R"({ "locations": { "town": { "state": "started" } },
    "ecopark": { "unlocked_regions": ["ecopark_meadow", "ecopark_pond", "ecopark_grove"] },
    "persistentData": { "welcome_heard": "yes" } })");
  state.Set("consumables", consumables);
  return state;
}

// Frames of the eco park with every region open and `animals` animals (a third by each house) walking about their
// houses, short of drawing.
void EcoParkFrameOf(benchmark::State& state, int animals) {
  // Whole animals per house: 30 gives 10 and 3 gives 1. A remainder would be dropped, and the
  // counter at the end, worked out from `perFamily`, shows the number really used.
  const int perFamily = animals / 3;
  TemporaryFolder dataFolder;
  HeadlessHost host{BenchHost(dataFolder.Path())};
  AdSdk::SetHasUserConsent(true);
  GameApplication game({.ContentFolder = PackWithAnimals(perFamily)});
  game.Server().SetPlayerState(ParkKeeper(perFamily));
  game.Server().Server().SetEventsSchedule(LocalServer::NoEventsSchedule());
  const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
  if (!host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) return state.SkipWithError("The town does not start");
  host.RunFor(3s);
  // Waiting starts before the command is sent, so the message cannot go by unheard. The filter
  // passes over the loading of other locations.
  const Task<> entered = WaitForMessage<Message::Location::Event::LoadComplete>(
      [](const Message::Location::Event::LoadComplete& loaded) { return loaded.LocationUid == "ecopark"; });
  LoadLocationCommand("ecopark", "ecopark_main").Execute().Forget();
  // The load message alone is not enough: the loading screen must have gone as well, or its frames
  // would be measured as frames of the park.
  const auto inThePark = [&] {
    return entered.IsSucceeded() &&
           !Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(typeid(GameLoadingUIModel));
  };
  if (!host.RunUntil(inThePark, 600s)) return state.SkipWithError("The eco park does not load");
  // The animals land and start their first walks.
  host.RunFor(5s);

  TimeWithoutAnswers time(game.Server());
  FrameTimes frames(state);
  for (auto _ : Measured(state)) {
    // Only the step lies between Begin and End, and the value End returns also feeds the
    // percentile.
    time.Begin();
    host.Step();
    frames.Add(time.End(state));
  }
  state.counters["animals"] = static_cast<double>(perFamily * 3);
  state.counters["p99_us"] = frames.P99();
}

void EcoParkFrame30(benchmark::State& state) { EcoParkFrameOf(state, 30); }
void EcoParkFrame3(benchmark::State& state) { EcoParkFrameOf(state, 3); }

}  // namespace

BENCHMARK(EcoParkFrame30)->Name("Frame/EcoPark/30")->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(EcoParkFrame3)->Name("Frame/EcoPark/3")->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace Tidewell
