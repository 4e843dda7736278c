/*
 * Times how the game takes in one regatta status answer, with few and with many tasks on each
 * boat. RacingFarm brings a headless game on a local server up to a running race, RaceWithTasks
 * turns that server's race into a larger one as text, and the benchmark hands that text, parsed
 * anew, to the active state on each pass. The farm must reach the active state first, because the
 * provider's current state is cast to it.
 */
#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/game_application.h"
#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "bench/bench_host.h"
#include "bench/content_folder.h"
#include "bench/measured.h"
#include "engine/host/headless_host.h"
#include "engine/mobile/ad_sdk.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_provider.h"
#include "game/regatta/logic/regatta_states.h"
#include "game/regatta/server/regatta_response.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "tools/pack_builder/content_files.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {
namespace {

// A level-15 farm with its yacht club, its player a member of a still bot clan since the week before, racing in the
// week's regatta.
class RacingFarm {
public:
  // Clan and player state are settled on the server before the host runs a frame here. A stage
  // that fails throws, so nothing is measured on a farm without a race.
  RacingFarm() : _game({.ContentFolder = StarterPack()}) {
    AdSdk::SetHasUserConsent(true);
    LocalServer& server = _game.Server().Server();
    server.SetBotsPaused(true);
    server.SetOffers(LocalServer::NoOffers());
    server.SetLocations(LocalServer::NoLocations());
    server.SetEventsSchedule(LocalServer::NoEventsSchedule());
    server.SetBattlePasses(LocalServer::NoBattlePasses());
    Json farm = Json::Parse(R"({"firstName": "Marina", "consumables": {"level": 15},
        "persistentData": {"welcome_heard": "yes"},
        "locations": {"town": {"state": "started", "regatta": {"seasonShopSeen": true, "seasonRegattaSeen": true},
          "location_items": {"9002": {"uid": "yacht_club", "col": 30, "row": 20, "state": "idle"}}}},
        "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
                              "fill_order", "join_clan", "stone_pier"]}})");
    _game.Server().SetPlayerState(farm);
    // Read back because the literal above has no `_id`, which joining the clan needs.
    farm = _game.Server().PlayerState();
    // The first clan that would take this player is chosen: run by bots, open, asking for level 15
    // or less and with a place left.
    for (const int64_t id : server.Clans().LiveClans()) {
      const auto clan = server.Clans().Find(id);
      if (!clan || !clan->IsBots || clan->Settings.Access != "open" || clan->Settings.MinLevel > 15 ||
          server.Clans().Members(id).size() >= ClanStore::MembersLimit)
        continue;
      _clan = id;
      break;
    }
    if (_clan == 0) throw Error("No open bot clan for the player");
    server.Clans().Join(_clan, {.Player = farm["_id"].As<std::string>(), .Level = 15});
    server.SetRegattaPace(_clan, 0);
    // Membership is kept both in the clan's store and in the player's state, so the state is
    // written a second time, now with the clan and a join time 604,800 seconds, one week, before
    // the benchmark's start.
    farm.Set("neighborhoodID", _clan);
    farm.Set("neighborhoodJoinTime", BenchStart().UnixSeconds() - 7 * 86'400);
    _game.Server().SetPlayerState(farm);

    const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
    if (!_host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) throw Error("The town does not start");
    const auto racing = [] {
      const auto regatta = Session::Provider::TryGet<IRegattaProvider>();
      return regatta && regatta->RegattaState() == RegattaStateType::Active && regatta->GetSelfRegattaBoat();
    };
    if (!_host.RunUntil(racing, 120s)) throw Error("The regatta does not run");
    _host.RunFor(5s);
  }

  // The race as the server answers it, each boat with that many tasks: copies of its own first ones, of which a
  // third are done by the boat's players, a sixth removed and waiting, a sixth taken by them and running, and the rest
  // free; the player holds none.
  std::string RaceWithTasks(size_t perBoat) {
    Json race = _game.Server().Server().RegattaRaceOf(_clan);
    const int64_t now = ToServerTime(ITimeService::Now());
    for (Json& boat : race.Find("boats")->Items()) {
      const std::vector<Json> models = (*boat.Find("tasks")).Items();
      // Leaving the player out of the crew is what keeps every assigned task off their hands.
      std::vector<std::string> crew;
      for (const Json& player : boat["players"].Items())
        if (player.String() != _game.Server().PlayerState()["_id"].String()) crew.push_back(player.String());
      // Both sizes are divisors of the modulos below, so neither may be zero.
      if (models.empty() || crew.empty()) throw Error("A boat of the race has no tasks or no crew");
      Json tasks = Json::Array();
      for (size_t index = 0; index < perBoat; ++index) {
        Json task = Json::Object();
        // Only what describes a task is copied, so an assignee or a finish on the model does not
        // carry over into the copy's new state.
        for (const char* key : {"number", "tokens", "score", "dif", "type", "consumable", "duration"})
          if (!models[index % models.size()][key].IsNull()) task.Set(key, models[index % models.size()][key]);
        const std::string& member = crew[index % crew.size()];
        // Each index lies 60 further back: index 0 is taken at now - 3600, due at now - 1800 and
        // done at now - 2700, while index 6 is taken at now - 3960.
        const int64_t taken = now - 3600 - static_cast<int64_t>(index) * 60;
        // Of 40 tasks, 14 are done, 7 removed, 7 running and 12 free.
        switch (index % 6) {
          case 0:
          case 1:
            task.Set("assignee", member);
            task.Set("assignedTime", taken);
            task.Set("endTime", taken + 1800);
            task.Set("done", true);
            task.Set("doneTime", taken + 900);
            break;
          case 2:
            task.Set("canceled", true);
            task.Set("canceler", member);
            break;
          case 3:
            task.Set("assignee", member);
            task.Set("assignedTime", now - 60);
            task.Set("endTime", now + 3600);
            break;
          default:
            break;
        }
        tasks.Add(std::move(task));
      }
      boat.Set("tasks", std::move(tasks));
    }
    return race.ToText();
  }

  HeadlessHost& Host() { return _host; }

private:
  // The order of these members matters: the host is built from the folder's path, and destruction
  // runs backwards, the game going before its host and the folder last.
  TemporaryFolder _dataFolder;
  HeadlessHost _host{BenchHost(_dataFolder.Path())};
  GameApplication _game;
  int64_t _clan = 0;
};

// One status request's handling, once its answer is in: the parse, the boats meeting their players (whom the people
// service knows from the first answer) and the active state following the race, for eight boats of that many tasks.
void RegattaReply(benchmark::State& state) {
  RacingFarm farm;
  // Made once, outside the loop, so that building the text is not timed while parsing it is.
  const std::string answer = farm.RaceWithTasks(static_cast<size_t>(state.range(0)));
  const auto provider = Cast<RegattaProvider>(Session::Provider::Get<IRegattaProvider>());
  const auto active = Cast<RegattaActiveState>(provider->CurrentState());
  for (auto _ : Measured(state)) {
    RegattaStatusReply reply{.Status = RegattaStatusCode::Success,
                             .Response = RegattaResponse::FromJson(Json::Parse(answer))};
    const Task<> handled = active->HandleStatusReply(std::move(reply));
    // Frames are run only when the handling did not finish at once, and then they are part of the
    // pass.
    if (!handled.IsSucceeded() && !farm.Host().RunUntil([&] { return handled.IsSucceeded(); }, 10s))
      throw Error("The answer is not handled");
  }
  // Read after the last pass, so the counters show the size the provider ended up with, not the
  // size asked for.
  const auto boat = provider->GetSelfRegattaBoat();
  state.counters["tasks"] = boat ? static_cast<double>(boat->Tasks().size()) : 0;
  state.counters["boats"] = static_cast<double>(provider->GetRegatta()->Boats().size());
}

// Both sizes get the same 50 passes; the limits allow ten times the tasks at most fifteen times
// the time.
BENCHMARK(RegattaReply)->Name("Regatta/Reply")->Arg(40)->Arg(400)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
