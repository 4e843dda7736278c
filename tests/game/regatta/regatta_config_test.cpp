#include "game/regatta/config/regatta_config.h"

#include <gtest/gtest.h>

#include "base/bytes/files.h"
#include "base/json/json.h"
#include "base/stored/stored_reader.h"
#include "base/text/format.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/core/processes/context.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/config/regatta_assets_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/config/regatta_task_factory.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/logic/regatta_task_trait.h"
#include "game/regatta/server/regatta_server_commands.h"
#include "game/social/clans/neighborhood_model.h"
#include "server/local_server.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

constexpr std::string_view CONFIG = "regatta/race/Regatta/Config.json";

// A level-15 farm, whose regatta builds its calendar at the start.
class RegattaConfigTest : public ProfileTest {
protected:
  void Start(std::string_view currentRegatta = "{}") {
    StartWithState(std::string(R"({"firstName": "Marina", "consumables": {"level": 15},
        "persistentData": {"welcome_heard": "yes", "regatta_announced": "true"}, "currentRegatta": )") +
                   std::string(currentRegatta) + "}");
    RunFor(2s);
    ASSERT_TRUE(Regatta()->RegattaInitialized());
  }

  static Ref<IRegattaProvider> Regatta() { return Session::Provider::Get<IRegattaProvider>(); }
  static const RegattaConfig& Config() { return *Regatta()->Config(); }
  static const std::vector<Ref<RegattaSeasonInfo>>& Calendar() { return Config().RegattaSeasonInfos(); }

  // The starter pack's config, with one season's regatta count changed.
  void SetRegattasOf(const std::string& season, int count) {
    std::string text = ReadFile("content/" + std::string(CONFIG)).value_or(std::string());
    const size_t uid = text.find("\"_uid\": \"" + season + "\"");
    ASSERT_NE(uid, std::string::npos);
    const std::string key = "\"_regattasNumber\": ";
    const size_t at = text.find(key, uid) + key.size();
    text.replace(at, text.find(',', at) - at, std::to_string(count));
    SetContent(std::string(CONFIG), std::move(text));
  }

  // The calendar's own rules, entry by entry: regatta n of the cycle starts n intervals after the first start, the
  // seasons follow the cycle without a gap, and each entry knows the end of the one before and its season's bounds.
  static void ExpectACalendarOfTheCycle() {
    const auto& calendar = Calendar();
    ASSERT_FALSE(calendar.empty());
    const TimeSpan interval = Config().RegattasInterval();
    std::vector<std::pair<std::string, int>> cycle;
    for (const auto& season : Config().RegattaSeasons().RegattaSeasonConfigs())
      for (int k = 0; k < season->RegattasNumber(); ++k) cycle.emplace_back(season->Uid(), k);
    const DateTime first = Config().FirstRegattaStartDate();
    for (size_t i = 0; i < calendar.size(); ++i) {
      const auto& info = calendar[i];
      const auto n = static_cast<size_t>((info->StartDate() - first) / interval);
      SCOPED_TRACE(Format("entry {0}, regatta {1}", i, n));
      EXPECT_EQ(info->StartDate(), first + interval * static_cast<int64_t>(n));
      EXPECT_EQ(info->EndDate(), info->StartDate() + Config().RegattasDuration());
      EXPECT_EQ(info->RegattaSeasonConfig()->Uid(), cycle[n % cycle.size()].first);
      EXPECT_EQ(info->SeasonRegattaIndex(), cycle[n % cycle.size()].second);
      if (i == 0) continue;
      EXPECT_EQ(info->StartDate() - calendar[i - 1]->StartDate(), interval);
      EXPECT_EQ(info->LastSeasonEnd(), calendar[i - 1]->EndDate());
    }
    // The bounds of a season: the start of its first regatta, where the calendar holds it, and the end of its last.
    for (size_t i = 0; i < calendar.size(); ++i) {
      const auto& info = calendar[i];
      const size_t opening = i - static_cast<size_t>(info->SeasonRegattaIndex());
      const size_t closing = opening + static_cast<size_t>(info->RegattaSeasonConfig()->RegattasNumber()) - 1;
      if (i >= static_cast<size_t>(info->SeasonRegattaIndex()))
        EXPECT_EQ(info->StartSeasonDate(), calendar[opening]->StartDate()) << "entry " << i;
      else  // A season that began before the calendar's first regatta: the calendar's making stands for its start.
        EXPECT_GT(info->StartSeasonDate(), calendar.front()->StartDate()) << "entry " << i;
      EXPECT_EQ(info->EndSeasonDate(), closing < calendar.size() ? calendar[closing]->EndDate() : info->EndDate())
          << "entry " << i;
    }
  }
};

TEST_F(RegattaConfigTest, TheCalendarFollowsTheSeasonCycleFromSomeRegattasBackToSeveralSeasonsAhead) {
  Start();
  ExpectACalendarOfTheCycle();
  // Without a stored regatta the window opens three intervals (the longest season) before now and ends nine after it.
  const DateTime now = ITimeService::Now();
  const TimeSpan interval = Config().RegattasInterval();
  const auto& calendar = Calendar();
  EXPECT_GE(calendar.front()->StartDate(), now - interval * 3);
  EXPECT_LT(calendar.front()->StartDate() - interval, now - interval * 3);
  EXPECT_LE(calendar.back()->StartDate(), now + interval * 9);
  EXPECT_GT(calendar.back()->StartDate() + interval, now + interval * 9);
  // The slot that holds now, from the origin alone; the regattas of the season up to one, and those between two dates.
  const auto current = Regatta()->FindCurrentRegattaInfo();
  ASSERT_TRUE(current);
  EXPECT_EQ(Config().GetLastRegattaStartTime(), current->StartDate());
  const auto starts = Config().GetLastStartTimesInSeason(current);
  EXPECT_EQ(starts.size(), static_cast<size_t>(current->SeasonRegattaIndex() + 1));
  EXPECT_EQ(starts.back(), current->StartDate());
  EXPECT_EQ(RegattaUtilities::GetSeasonRegattasBetweenDates(Config(), current->StartDate(),
                                                            current->StartDate() + interval * 2),
            3);
  EXPECT_EQ(RegattaUtilities::GetSeasonRegattasBetweenDates(Config(), current->StartDate(), current->StartDate()), 0);
}

TEST_F(RegattaConfigTest, AStoredRegattaOfWeeksAgoReachesTheWindowBackToIt) {
  const DateTime weeksAgo = DateTime::FromUnixSeconds(1'704'067'200) + std::chrono::weeks(2);
  Start(R"({"startTime": )" + std::to_string(weeksAgo.UnixSeconds()) + "}");
  ExpectACalendarOfTheCycle();
  const auto& calendar = Calendar();
  EXPECT_EQ(calendar.front()->StartDate(), DateTime::FromUnixSeconds(1'704'067'200));  // Regatta 0: none lies before.
  EXPECT_EQ(calendar.front()->LastSeasonEnd(), DateTime::Min());
  EXPECT_TRUE(Config().GetRegattaInfo(weeksAgo));
  EXPECT_FALSE(Config().GetRegattaInfo(weeksAgo + 1h));
  EXPECT_EQ(TakeErrors("No info for regatta"), 1);
}

// A season of no regattas drops out of the cycle: the other follows itself.
TEST_F(RegattaConfigTest, ASeasonWithoutRegattasIsSkipped) {
  SetRegattasOf("autumn_gale", 0);
  Start();
  ExpectACalendarOfTheCycle();
  for (const auto& info : Calendar()) EXPECT_EQ(info->RegattaSeasonConfig()->Uid(), "summer_breeze");
}

// A clan that sat out regattas since its last starts lower: the saved league, plus one, less the calendar's regattas
// from its last up to the new one, both counted; within one interval, or from league 1, nothing is taken.
TEST_F(RegattaConfigTest, AClanThatSkippedRegattasStartsInALowerLeague) {
  Start();
  const auto current = Regatta()->FindCurrentRegattaInfo();
  ASSERT_TRUE(current);
  const DateTime now = current->StartDate();
  const TimeSpan week = Config().RegattasInterval();
  struct Case {
    int Saved;
    int WeeksSinceLast;
    int League;
  };
  for (const Case test : {Case{4, 1, 4}, Case{4, 2, 2}, Case{5, 2, 3}, Case{2, 2, 1}, Case{1, 3, 1}, Case{3, 0, 3}}) {
    SCOPED_TRACE(Format("league {0}, last {1} weeks ago", test.Saved, test.WeeksSinceLast));
    const auto clan = New<NeighborhoodModel>();
    clan->AddNextRegattaLeague(now - week * test.WeeksSinceLast, test.Saved);
    EXPECT_EQ(RegattaUtilities::RecalculatedRegattaCurrentLeagueWithSkippedRegattas(clan, Config(), now), test.League);
  }
  // A clan that has raced no regatta starts in league 1.
  EXPECT_EQ(
      RegattaUtilities::RecalculatedRegattaCurrentLeagueWithSkippedRegattas(New<NeighborhoodModel>(), Config(), now),
      1);
}

// A new boat's board: the season's count of tasks numbered in order, each of a group that the league weighs, scored by
// its group's formula and paid in tokens by its multiplier; no two alike.
TEST_F(RegattaConfigTest, TheFactoryMakesABoardOfTheSeasonsTasksScoredByTheirGroups) {
  Start();
  const auto info = Regatta()->FindCurrentRegattaInfo();
  ASSERT_TRUE(info);
  const auto table = Config().GetRegattaSeasonTasksConfig(info->RegattaSeasonConfig()->Uid());
  ASSERT_TRUE(table);
  const RegattaLeagueConfig& league = Config().RegattaLeagueConfigs().front();
  const auto factory = New<RegattaTaskFactory>(Regatta()->Config(), info, 0);
  const std::vector<Ref<RegattaTask>> tasks = Await(factory->CreateAllTasks());
  ASSERT_EQ(static_cast<int>(tasks.size()), Config().TasksNumber());
  for (size_t i = 0; i < tasks.size(); ++i) {
    const RegattaTask& task = *tasks[i];
    SCOPED_TRACE(Format("task {0}: {1} {2}", i, task.DifficultyUid(), task.Type()));
    EXPECT_EQ(task.Uid(), static_cast<int>(i));
    EXPECT_GT(league.GetDifficultyRate(task.DifficultyUid()), 0);
    Ref<RegattaTaskTypesConfig> group;
    for (const auto& candidate : table->RegattaTypesConfigs())
      if (candidate->DifficultyUid() == task.DifficultyUid()) group = candidate;
    ASSERT_TRUE(group);
    EXPECT_TRUE(table->GetType(task.DifficultyUid(), task.Type()));
    // A difficulty that its whole units carried past the group's range is scored as the group that holds it.
    Ref<RegattaTaskTypesConfig> scoring = group;
    if (task.Difficulty() < group->MinDifficulty() || task.Difficulty() > group->MaxDifficulty())
      if (const auto holder = table->GetRegattaTypesByDifficulty(task.Difficulty())) scoring = holder;
    EXPECT_EQ(task.Score(), RegattaTaskTypesConfig::CalculateTaskScore(task, *scoring));
    EXPECT_EQ(task.Tokens(), info->RegattaSeasonConfig()->EnableTokens()
                                 ? static_cast<int>(group->TokensMultiplier() * static_cast<float>(task.Score()))
                                 : 0);
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(tasks[j]->Number() == task.Number() && tasks[j]->Type() == task.Type() &&
                   tasks[j]->ConsumableUid() == task.ConsumableUid())
          << "the same as task " << j;
  }
}

// Every task to produce goods that a board offers, in any league, names a building of the island that serves it:
// goods whose producers take no task, as silk or coconuts, are never asked for. A task to sell goods at the market
// is served by a building that lists its good, whatever the task it lists it for: without one it stays locked even
// beside the market.
TEST_F(RegattaConfigTest, EveryGoodsTaskIsServedByABuilding) {
  Start();
  const auto info = Regatta()->FindCurrentRegattaInfo();
  ASSERT_TRUE(info);
  const auto table = Config().GetRegattaSeasonTasksConfig(info->RegattaSeasonConfig()->Uid());
  ASSERT_TRUE(table);
  const auto& buildings = Regatta()->AssetsConfig()->ParticipateTasks();
  const auto factory = New<RegattaTaskFactory>(Regatta()->Config(), info, 0);
  int goodsTasks = 0;
  int sellTasks = 0;
  for (int league = 1; league <= static_cast<int>(Config().RegattaLeagueConfigs().size()); ++league)
    for (int board = 0; board < 10; ++board) {
      factory->League = league;
      for (const auto& task : Await(factory->CreateAllTasks())) {
        if (task->ConsumableUid().empty()) continue;
        if (task->Type() == "market_sell") {
          ++sellTasks;
          EXPECT_TRUE(std::ranges::any_of(buildings,
                                          [&](const Ref<LocationItemConfig>& building) {
                                            const auto trait = building->TryGetTrait<IRegattaTaskTrait>();
                                            return trait && trait->Contains({}, task->ConsumableUid());
                                          }))
              << "no building sells " << task->ConsumableUid() << " in league " << league;
          continue;
        }
        if (!task->Type().starts_with("produce_")) continue;
        ++goodsTasks;
        const auto config = table->GetType(task->DifficultyUid(), task->Type());
        ASSERT_TRUE(config);
        EXPECT_TRUE(config->TryGetLocationItemConfigByTask(buildings, task))
            << task->Type() << " of " << task->ConsumableUid() << " in league " << league;
      }
    }
  EXPECT_GT(goodsTasks, 0);
  EXPECT_GT(sellTasks, 0);
}

// Beside the market and a field, a task to sell a crop at the market can be taken, and names the field as what
// serves it; without the market it is locked, and names the market.
TEST_F(RegattaConfigTest, ACropsSaleIsOpenBesideTheMarketAndNamesTheField) {
  StartWithState(R"({"firstName": "Marina", "consumables": {"level": 15},
      "persistentData": {"welcome_heard": "yes", "regatta_announced": "true"},
      "locations": {"town": {"state": "started", "location_items": {
        "9001": {"uid": "market", "col": 30, "row": 20, "state": "idle"},
        "9002": {"uid": "field", "col": 24, "row": 26, "state": "idle"}}}}})");
  RunFor(2s);
  ASSERT_TRUE(Regatta()->RegattaInitialized());
  const auto info = Regatta()->FindCurrentRegattaInfo();
  ASSERT_TRUE(info);
  const auto table = Config().GetRegattaSeasonTasksConfig(info->RegattaSeasonConfig()->Uid());
  const auto factory = New<RegattaTaskFactory>(Regatta()->Config(), info, 0);
  Ref<RegattaTask> sale;
  for (int board = 0; board < 20 && !sale; ++board)
    for (const auto& task : Await(factory->CreateAllTasks()))
      if (task->Type() == "market_sell" && !task->ConsumableUid().empty()) sale = task;
  ASSERT_TRUE(sale) << "no board asks for a sale";
  const auto config = table->GetType(sale->DifficultyUid(), sale->Type());
  ASSERT_TRUE(config);
  EXPECT_FALSE(config->IsLocked(sale)) << sale->ConsumableUid();
  const auto serving = config->TryGetLocationItemConfigByTask(Regatta()->AssetsConfig()->ParticipateTasks(), sale);
  ASSERT_TRUE(serving);
  EXPECT_EQ(serving->Uid(), "field");

  const auto items = LocationItemsUtility::Provider();
  for (const auto& market : items->TryGetLocationItems("market"))
    Await(RemoveLocationItemCommand{New<Context>("town"), {market}}.Execute());
  EXPECT_TRUE(config->IsLocked(sale));
  const auto named = config->TryGetLocationItemConfigByTask(Regatta()->AssetsConfig()->ParticipateTasks(), sale);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->Uid(), "market");
}

// A replacement for a task of a kind without a consumable is of another kind; one for a consumable's task may be of
// the same kind, with another consumable.
TEST_F(RegattaConfigTest, AReplacementAvoidsWhatWasJustCancelled) {
  Start();
  const auto info = Regatta()->FindCurrentRegattaInfo();
  ASSERT_TRUE(info);
  for (int draw = 0; draw < 40; ++draw) {
    const auto factory = New<RegattaTaskFactory>(Regatta()->Config(), info, 0);
    factory->PreviousType = "feed_animal";
    EXPECT_NE(Await(factory->CreateOneTask())->Type(), "feed_animal");
    const auto again = New<RegattaTaskFactory>(Regatta()->Config(), info, 0);
    again->PreviousType = "produce_crop";
    again->PreviousSubType = "wheat";
    const Ref<RegattaTask> task = Await(again->CreateOneTask());
    if (task->Type() == "produce_crop") EXPECT_NE(task->ConsumableUid(), "wheat");
  }
}

// A tester who plays another's farm with its state kept as it is changes no race either: the reports of a task done,
// given back or sped up, of the boat's score and of the place stay on the device; asking about the race goes out.
// A shop entry without a price, or with nothing to hand over, would take the player's tap for nothing.
TEST(RegattaConfigCheckTest, EveryShopEntryHasAPriceAndSomethingToSell) {
  std::string message;
  try {
    LoadStored(Json::Parse(R"({"$type": "RegattaConfig", "_seasonShopConfigs": [
        {"_season": "s", "_regattaSeasonShopItems": [{"_league": 1}]}]})"));
  } catch (const std::exception& error) {
    message = error.what();
  }
  for (const char* error : {"_seasonShopConfigs: entry 0 of the season s has no price",
                            "_seasonShopConfigs: entry 0 of the season s sells nothing"})
    EXPECT_NE(message.find(error), std::string::npos) << message;
}

// A buoy draws its card from its table when the race is first answered: a table with nothing to draw, a card of no
// good or of no count would break the race there, so the config says so when it loads.
TEST(RegattaConfigCheckTest, EveryBuoyHasACardToDraw) {
  std::string message;
  try {
    LoadStored(Json::Parse(R"({"$type": "RegattaConfig", "_regattaCheckpointsConfig": {"_regattaCheckpointConfigs": [
        {"$type": "RegattaCheckpointConfig"},
        {"$type": "RegattaCheckpointConfig", "_checkpointDropRandoms": [{"_dropRate": 1, "_dropItem": {}}]}]}})"));
  } catch (const std::exception& error) {
    message = error.what();
  }
  for (const char* error : {"_regattaCheckpointsConfig: buoy 0 has no cards to draw",
                            "_regattaCheckpointsConfig: card 0 of buoy 1 has no good",
                            "_regattaCheckpointsConfig: card 0 of buoy 1 has neither a count nor counts"})
    EXPECT_NE(message.find(error), std::string::npos) << message;
}

class RegattaImmutableStateTest : public ProfileTest {};

TEST_F(RegattaImmutableStateTest, TheCallsThatWriteStayHome) {
  // The server serves a farm under another identity to a tester alone.
  StartGame();
  const std::string tester = Model<IStateModel>()->CurrentId();
  StopGame();
  Preferences::SetString(Global::Commands::Parameters::DEBUG_USER_ID, "io:9");
  Preferences::SetInt(Global::Commands::Parameters::DEBUG_IMMUTABLE_STATE, 1);
  BeginGame();
  Server().Server().SetTesters(tester);
  RunUntilLaunched();
  std::vector<std::string> sent;
  const Subscription recording = Game().Server().OnRequest.Subscribe([&](const WebRequest& request) {
    if (request.Url.contains("regatta")) sent.push_back(request.Url.substr(request.Url.rfind('/')));
  });
  const RegattaRequestPlace place{.RegattaId = 1, .NeighborhoodId = 7, .Season = "summer_breeze"};
  Await(DoneTaskRegattaCommand{.Place = place, .TaskId = 0}.Execute());
  Await(CancelAssignedTaskRegattaCommand{.Place = place, .TaskId = 0}.Execute());
  Await(SpeedupCancelTaskRegattaCommand{.Place = place, .TaskId = 0}.Execute());
  Await(SetRegattaIntermediateScore{.Place = place, .Score = 10}.Execute());
  Await(SetRegattaPlaceCommand{.Place = place, .Score = 10}.Execute());
  EXPECT_TRUE(sent.empty());
  // A take goes out, and comes back with the server's word.
  EXPECT_EQ(Await(TakeTaskRegattaCommand{
                .Place = place, .EndTime = ITimeService::Now() + 1h, .TaskId = 0, .Replacement = New<RegattaTask>()}
                      .Execute()),
            "no neighborhood");
  EXPECT_EQ(sent, std::vector<std::string>{"/take-task"});
}

}  // namespace
}  // namespace Tidewell
