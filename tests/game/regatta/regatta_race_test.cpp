#include <gtest/gtest.h>

#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/mine/mine_messages.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_checkpoint.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/server/regatta_response.h"
#include "game/services/time/i_time_service.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_commands.h"
#include "game/social/clans/neighborhood_model.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "server/services/analytics_server.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

// A level-15 farm with its yacht club standing, on the first day of a regatta.
class RegattaRaceTest : public ProfileTest {
protected:
  RegattaRaceTest() {
    StartWithState(R"({"firstName": "Marina", "locations": {"town": {"state": "started", "location_items":
        {"9001": {"uid": "clan_house", "col": 24, "row": 26, "state": "idle"},
         "9002": {"uid": "yacht_club", "col": 30, "row": 20, "state": "idle"}}}}, "consumables": {"level": 15,
        "diamond": 100}, "persistentData": {"welcome_heard": "yes"}})");
    RunFor(2s);
  }

  static Ref<IRegattaProvider> Regatta() { return Session::Provider::Get<IRegattaProvider>(); }
  // The race's reply has been handled: the boats are ranked.
  static bool IsRacing() {
    const auto boat = Regatta()->RegattaState() == RegattaStateType::Active ? Regatta()->GetSelfRegattaBoat() : nullptr;
    return boat && boat->Place() > 0;
  }
  LocalServer& Servers() { return Server().Server(); }

  // Joins an open bot clan as a member who was in it before the regatta began.
  int64_t JoinBotClan() {
    int64_t clan = 0;
    for (const int64_t id : Servers().Clans().LiveClans()) {
      const auto record = Servers().Clans().Find(id);
      if (record->IsBots && record->Settings.Access == "open" && record->Settings.MinLevel <= 15 &&
          Servers().Clans().Members(id).size() < 30) {
        clan = id;
        break;
      }
    }
    Servers().SetRegattaPace(clan, 0);  // Its bot members keep still, so that the board stays as it was made.
    Await(Neighborhood::JoinNeighborhoodCommand{.NeighborhoodId = clan}.Execute());
    const auto start = Regatta()->FindCurrentRegattaInfo()->StartDate();
    ProfileServiceUtility::GetModel<IStateModel>()->SetNeighborhoodJoinTime(
        static_cast<int64_t>(start.UnixSeconds() - 86'400));
    RunFor(5s);
    Await(Regatta()->SwitchState(RegattaStateType::Idle));
    RunUntil(IsRacing);
    return clan;
  }
};

TEST_F(RegattaRaceTest, WithoutAClanTheRegattaWaitsAndAJoinedClanRacesWithTwelveTasks) {
  ASSERT_TRUE(Regatta()->RegattaInitialized());
  EXPECT_EQ(Regatta()->RegattaState(), RegattaStateType::Inactive);
  JoinBotClan();
  const Ref<RegattaBoat> boat = Regatta()->GetSelfRegattaBoat();
  ASSERT_TRUE(boat);
  EXPECT_EQ(boat->Tasks().size(), 12u);
  EXPECT_EQ(Regatta()->GetRegatta()->Boats().size(), 8u);
  for (const auto& task : boat->Tasks()) {
    EXPECT_EQ(task->State(), RegattaTaskState::StateInactive);
    EXPECT_GT(task->Number(), 0);
    EXPECT_GT(task->Score(), 0);
    EXPECT_TRUE(task->RegattaTaskConfig()) << task->DifficultyUid() << " " << task->Type();
  }
  const auto info = Regatta()->GetCurrentRegattaInfo();
  EXPECT_EQ(static_cast<int>(info->CheckPoints().size()), 3);  // League 1.
  EXPECT_EQ(ProfileServiceUtility::GetModel<ICurrentRegattaModel>()->StartTime(), info->StartDate());

  // A restart finds the same race.
  const int64_t id = Regatta()->GetRegatta()->RegattaId();
  std::vector<int> rewards;
  for (const auto& point : info->CheckPoints()) rewards.push_back(point->Reward().Count);
  RestartGame();
  RunFor(3s);
  RunUntil(IsRacing);
  EXPECT_EQ(Regatta()->GetRegatta()->RegattaId(), id);
  std::vector<int> again;
  for (const auto& point : Regatta()->GetCurrentRegattaInfo()->CheckPoints()) again.push_back(point->Reward().Count);
  EXPECT_EQ(again, rewards);  // The cards are drawn the same on every run.
}

TEST_F(RegattaRaceTest, ATakenTaskCountsItsStepsScoresAndPaysItsTokensOnce) {
  JoinBotClan();
  const Ref<RegattaBoat> boat = Regatta()->GetSelfRegattaBoat();
  Await(Regatta()->TakeTask(0));
  const Ref<RegattaTask> task = Regatta()->CurrentTask();
  ASSERT_TRUE(task);
  EXPECT_EQ(task->Uid(), 0);
  EXPECT_EQ(task->State(), RegattaTaskState::StateActive);
  EXPECT_TRUE(task->IsSelfAssigned());
  ASSERT_TRUE(task->Trigger());
  EXPECT_EQ(Regatta()->GetSelfRegattaBoat()->Tasks().size(), 13u);  // The taken task's replacement.

  const int tokens = task->Tokens();
  const int score = task->Score();
  const int before = ConsumableUtility::GetConsumableCount("i_season_regatta_token");
  task->DebugComplete();  // As the testers' tool does; the trigger's own counting is the crop journey's.
  RunUntil([] { return !Regatta()->CurrentTask(); });
  RunFor(3s);
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("i_season_regatta_token"), before + tokens);
  const Ref<RegattaBoat> after = Regatta()->GetSelfRegattaBoat();
  EXPECT_EQ(after->Tasks()[0]->State(), RegattaTaskState::StateComplete);
  EXPECT_EQ(after->Score(), score);

  // The backend hears of the done task and the tokens, under the regatta's event id.
  RunFor(20s);
  std::vector<std::string> subtypes;
  for (const AnalyticsRecord& record : Servers().Analytics().Records(AnalyticsServer::Intake))
    if (record.Event["type"] == Json("regatta")) subtypes.push_back(record.Event["subtype"].As<std::string>());
  EXPECT_NE(std::ranges::find(subtypes, "completeTask"), subtypes.end());
  EXPECT_NE(std::ranges::find(subtypes, "tokens_changed"), subtypes.end());
}

// The old mine's ore and the stone pier's filled boxes count for their tasks, each event once, by what it brings.
TEST_F(RegattaRaceTest, AMineTaskCountsTheOreDugAndAVoyageTaskTheFilledBoxes) {
  const int64_t clan = JoinBotClan();
  const auto task = [](const char* type, int number) {
    return Json::Object(
        {{"number", number}, {"tokens", 7}, {"score", 90}, {"dif", "normal"}, {"type", type}, {"duration", 7200}});
  };
  ASSERT_TRUE(Servers().SetRegattaTasks(clan, Json::Array({task("mine_ore", 5), task("stone_pier_boxes", 2)})));
  Await(Regatta()->GetRegattaStatus());
  const int before = ConsumableUtility::GetConsumableCount("i_season_regatta_token");

  Await(Regatta()->TakeTask(0));
  ASSERT_TRUE(Regatta()->CurrentTask());
  Message::Other::MineCollectOreEvent::Publish(2);
  Message::Other::MineCollectOreEvent::Publish(2);
  RunFor(1s);
  EXPECT_EQ(Regatta()->CurrentTask()->Counter(), 4);
  Message::Other::Event::Publish(std::string("ExpeditionEvent.START_ALL_BOX_FILLED"));  // Not the mine's.
  Message::Other::MineCollectOreEvent::Publish(3);
  RunUntil([] { return !Regatta()->CurrentTask(); });
  RunFor(3s);
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("i_season_regatta_token"), before + 7);

  Await(Regatta()->TakeTask(1));
  ASSERT_TRUE(Regatta()->CurrentTask());
  Message::Other::MineCollectOreEvent::Publish(4);  // Not the pier's.
  Message::Other::Event::Publish(std::string("ExpeditionEvent.START_ALL_BOX_FILLED"));
  RunFor(1s);
  EXPECT_EQ(Regatta()->CurrentTask()->Counter(), 1);
  Message::Other::Event::Publish(std::string("ExpeditionEvent.START_ALL_BOX_FILLED"));
  RunUntil([] { return !Regatta()->CurrentTask(); });
  RunFor(3s);
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("i_season_regatta_token"), before + 14);
  const auto boat = Regatta()->GetSelfRegattaBoat();
  EXPECT_EQ(boat->Tasks()[0]->State(), RegattaTaskState::StateComplete);
  EXPECT_EQ(boat->Tasks()[1]->State(), RegattaTaskState::StateComplete);
}

TEST_F(RegattaRaceTest, ABoughtTaskCostsTenThenFifteen) {
  JoinBotClan();
  const int limit = Regatta()->TaskLimit();
  const int diamonds = ConsumableUtility::GetConsumableCount("diamond");
  Await(Regatta()->BuyTask());
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("diamond"), diamonds - 10);
  EXPECT_EQ(Regatta()->TaskLimit(), limit + 1);
  Await(Regatta()->BuyTask());
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("diamond"), diamonds - 25);
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// A member seated in a bot clan before the regatta began, whose game learns of the clan at its start.
TEST_F(RegattaRaceTest, AMemberSeatedBeforeTheStartRacesFromTheNextLoad) {
  int64_t clan = 0;
  for (const int64_t id : Servers().Clans().LiveClans()) {
    const auto record = Servers().Clans().Find(id);
    if (record->IsBots && record->Settings.Access == "open" && Servers().Clans().Members(id).size() < 30) clan = id;
  }
  const auto state = ProfileServiceUtility::GetModel<IStateModel>();
  Servers().Clans().Join(clan, {.Player = std::string(state->CurrentId()), .Level = 15});
  state->SetNeighborhoodId(clan);
  state->SetNeighborhoodJoinTime(static_cast<int64_t>(ITimeService::Now().UnixSeconds()) - 7 * 86'400);
  Servers().SetRegattaPace(clan, 1.0);
  RestartGame(1min);
  RunUntil(IsRacing);
  EXPECT_EQ(Servers().RegattaRaceOf(clan)["boats"].Size(), 8u);

  // Its bot members sail the boat at the clan's pace, while the game is closed too: one task an hour.
  RestartGame(3h);
  RunUntil(IsRacing);
  int done = 0;
  for (const auto& task : Regatta()->GetSelfRegattaBoat()->Tasks())
    done += task->State() == RegattaTaskState::StateComplete && task->IsNeighborAssignee();
  EXPECT_GE(done, 3);
}

}  // namespace
}  // namespace Tidewell
