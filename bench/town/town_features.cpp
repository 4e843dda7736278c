/*
 * Brings the offers, battle pass, clan, regatta and news of a generated town to the state that a
 * benchmark measures. One group of functions works before the launch: it reads the stored farm
 * from the local server, edits the JSON and writes it back. The other works on the running
 * session, stepping the host until a condition on the session's features holds and throwing when
 * the time is up. The seating functions build on each other, from clan to regatta to whole town,
 * and pass their results on through the stored farm.
 */
#include "bench/town/town_features.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/local_server_transport.h"
#include "bench/bench_host.h"
#include "bench/town/generated_town.h"
#include "engine/scene/scene.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/screen/offer_screen_items.h"
#include "game/core/session/session.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/server/regatta_response.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"

namespace Tidewell {

double StartedQuestCount() {
  const auto quests = Session::Service::Get<IQuestsService>()->Quests();
  return static_cast<double>(std::ranges::count_if(
      quests, [](const Ref<IQuest>& quest) { return quest->CurrentState() == QuestState::Started; }));
}

void WaitForOffers(benchmark::State& state, GeneratedTown& town) {
  const auto ready = [] {
    // The host may be polled before the provider exists, so its absence counts as not ready.
    const auto offers = Session::Provider::TryGet<IOffersProvider>();
    return offers && offers->IsReady() && offers->ActiveOffers().size() >= 3;
  };
  if (!town.Host.RunUntil(ready, 600s)) throw Error("The offers do not start");
  town.Host.RunFor(1s);
  // Fetched anew after the extra second, so that the counters show the offers as they stand now.
  const auto active = Session::Provider::Get<IOffersProvider>()->ActiveOffers();
  state.counters["offers"] = static_cast<double>(active.size());
  state.counters["offer_icons"] = static_cast<double>(Scene::FindAll<OfferScreenItem>().size());
}

void OpenOffers(benchmark::State& state, GeneratedTown& town) {
  WaitForOffers(state, town);
  // `front()` needs a non-empty list; the wait above ends only once three offers are active.
  Session::Provider::Get<IOffersProvider>()->ActiveOffers().front()->ShowPopup(OfferShowReason::Icon);
  town.Host.RunFor(2s);
}

void StartBattlePassTasks(benchmark::State& state, GeneratedTown& town) {
  const auto started = [] {
    const auto season = BattlePassLocation::ActiveSeason();
    return season && BattlePassUtility::HasStartedSession(*season);
  };
  if (!town.Host.RunUntil(started, 120s)) throw Error("The battle pass season does not start");
  const auto season = BattlePassLocation::ActiveSeason();
  const Task<> tasks = season->InitializeTasks(true);
  if (!town.Host.RunUntil([&] { return tasks.IsDone(); }, 60s)) throw Error("The battle pass tasks do not open");
  state.counters["tasks"] =
      static_cast<double>(season->ActiveStaticTasks().size() + season->CurrentDailyTasks().size());
}

// The clan's store changes at once, but `farm` only in memory: the caller has to store it
// afterwards.
int64_t JoinOpenClan(GeneratedTown& town, Json& farm, int64_t level) {
  LocalServer& server = town.Game.Server().Server();
  server.SetBotsPaused(true);
  const auto clans = server.Clans().LiveClans();
  // The result points into `clans`, which is therefore a named local. A player of level 15 fits a
  // clan with a minimum of 15, not one of 16.
  const auto open = std::ranges::find_if(clans, [&](int64_t id) {
    const auto clan = server.Clans().Find(id);
    return clan && clan->IsBots && clan->Settings.Access == "open" && clan->Settings.MinLevel <= level &&
           server.Clans().Members(id).size() < ClanStore::MembersLimit;
  });
  if (open == clans.end()) throw Error("No open bot clan for the player");
  server.Clans().Join(*open, {.Player = farm["_id"].As<std::string>(), .Level = level});
  farm.Set("neighborhoodID", *open);
  return *open;
}

int64_t SeatInRegatta(GeneratedTown& town) {
  Json farm = town.Game.Server().PlayerState();
  // The same level as in the generated town's stored consumables.
  const int64_t clan = JoinOpenClan(town, farm, 15);
  town.Game.Server().Server().SetRegattaPace(clan, 0);
  const int64_t now = BenchStart().UnixSeconds();
  // Seven days are 604,800 seconds.
  farm.Set("neighborhoodJoinTime", now - 7 * 86'400);
  // `home` refers into `farm`, whose town and item table must already exist. Edits through it have
  // to come before the farm is stored.
  Json& home = *farm.Find("locations")->Find("town");
  // Key 940 is apart from those of the generated items, which count up from 1000.
  home.Find("location_items")
      ->Set("940", Json::Object({{"uid", "yacht_club"}, {"state", "idle"}, {"col", 0}, {"row", 24}}));
  home.Set("regatta", Json::Object({{"seasonShopSeen", true}, {"seasonRegattaSeen", true}}));
  town.Game.Server().SetPlayerState(farm);
  return clan;
}

void WaitForTheRace(GeneratedTown& town) {
  const auto racing = [] {
    const auto regatta = Session::Provider::TryGet<IRegattaProvider>();
    return regatta && regatta->RegattaState() == RegattaStateType::Active && regatta->GetSelfRegattaBoat();
  };
  if (!town.Host.RunUntil(racing, 120s)) throw Error("The regatta does not run");
}

Ref<RegattaTask> TakeRegattaTask(GeneratedTown& town, const std::string& type) {
  const auto regatta = Session::Provider::Get<IRegattaProvider>();
  const auto& tasks = regatta->GetSelfRegattaBoat()->Tasks();
  const auto isFree = [](const Ref<RegattaTask>& task) {
    return task && task->State() == RegattaTaskState::StateInactive;
  };
  const auto ofKind =
      std::ranges::find_if(tasks, [&](const Ref<RegattaTask>& task) { return isFree(task) && task->Type() == type; });
  // Without a free task of the asked type, the first free one of another type is taken, so the
  // result's type can differ from `type`.
  const auto free = ofKind != tasks.end() ? ofKind : std::ranges::find_if(tasks, isFree);
  if (free == tasks.end()) throw Error("The boat has no free task");
  const Task<> take = regatta->TakeTask((*free)->Uid());
  // Success of the call is not enough: the task returned below is read from the provider, so that
  // must have it too.
  if (!town.Host.RunUntil([&] { return take.IsSucceeded() && regatta->CurrentTask(); }, 60s))
    throw Error("The task is not taken");
  return regatta->CurrentTask();
}

Json RunningNews() {
  Json started = Json::Object();
  const int64_t from = 1'780'000'000;
  // The ends lie a minute apart: entry 0 ends at 2,180,000,000, entry 39 at 2,180,002,340.
  for (int index = 0; index < 40; ++index)
    started.Set("CReward_" + std::to_string(index), Json::Object({{"type", "charger"},
                                                                  {"uid", "CReward_" + std::to_string(index)},
                                                                  {"from", from},
                                                                  {"till", from + 400'000'000 + index * 60},
                                                                  {"rewardPack", Json::Object({{"coin", 1}})}}));
  return Json::Object({{"started", started}});
}

void SeatWholeTown(GeneratedTown& town) {
  SeatInRegatta(town);
  // Read only after the regatta seating has stored its changes; an earlier copy, written back
  // below, would lose the clan and the yacht club.
  Json farm = town.Game.Server().PlayerState();
  farm.Set("news", RunningNews());
  farm.Set("migrationCompleted", true);  // A first start would clear the news.
  farm.Find("locations")
      ->Find("town")
      ->Find("location_items")
      ->Set("970", Json::Object({{"uid", "mine"}, {"state", "open"}, {"col", 36}, {"row", 20}}));
  town.Game.Server().SetPlayerState(farm);
}

}  // namespace Tidewell
