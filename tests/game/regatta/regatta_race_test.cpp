#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/text/text.h"
#include "engine/animation/skeleton/skeleton_data.h"
#include "engine/animation/skeleton_graphic.h"
#include "engine/assets/assets.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene.h"
#include "game/core/crash/crash_capture_transaction.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/mine/mine_messages.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/service/model_sources.h"
#include "game/profile/state/state_model.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_checkpoint.h"
#include "game/regatta/logic/regatta_models.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/regatta_extension.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/services/localization/localization_utility.h"
#include "game/social/clans/i_neighborhood_service.h"
#include "game/social/clans/neighborhood_commands.h"
#include "game/social/clans/neighborhood_model.h"
#include "game/social/people/visit_friend_commands.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "server/chat/chat_server.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "server/services/analytics_server.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A task of the board: three wheat grown within the hour.
Json WheatTask() {
  return Json::Object({{"number", 3},
                       {"tokens", 7},
                       {"score", 90},
                       {"dif", "easy"},
                       {"type", "produce_crop"},
                       {"consumable", "wheat"},
                       {"duration", 3600}});
}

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

  // Joins an open bot clan as a member who was in it before the regatta began, and waits for its boat's place.
  int64_t JoinBotClan() {
    const int64_t clan = JoinBotClanBeforeTheRace();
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
  EXPECT_TRUE(Await(Regatta()->TakeTask(0)));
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
  task->CheatComplete();  // As the testers' tool does; the trigger's own counting is the crop journey's.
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

// A report of a done task that meets a failing server is sent again, up to five times in all, a second apart.
TEST_F(RegattaRaceTest, ADoneTaskIsReportedAgainUntilTheFifthAttempt) {
  JoinBotClan();
  Await(Regatta()->TakeTask(0));
  int attempts = 0;
  const Subscription counting = Server().OnRequest.Subscribe(
      [&](const WebRequest& request) { attempts += request.Url.contains("/regatta/done-task"); });
  Server().Fail({.What = ServerFault::Kind::Status500, .Path = "/regatta/done-task", .Count = 4});
  Regatta()->CurrentTask()->CheatComplete();
  RunUntil([] { return !Regatta()->CurrentTask(); });
  RunFor(10s);
  EXPECT_EQ(attempts, 5);
  EXPECT_EQ(Regatta()->GetSelfRegattaBoat()->Tasks()[0]->State(), RegattaTaskState::StateComplete);
}

// Every regatta message reaches the backend as its own event, with the race's fields and its own.
TEST_F(RegattaRaceTest, EachRegattaMessageIsReportedAsItsEvent) {
  const int64_t clan = JoinBotClan();
  const auto info = Regatta()->GetCurrentRegattaInfo();
  const Ref<RegattaTask> task = Regatta()->GetSelfRegattaBoat()->Tasks().front();
  const int league = Regatta()->GetLeague();
  const auto before = Servers().Analytics().Records(AnalyticsServer::Intake).size();
  namespace Regatta = Message::Regatta;
  Regatta::BuoyAchieved::Publish(2);
  Regatta::CancelActiveTask::Publish("easy", "wheat", 10, "produce_crop", 3, 50);
  Regatta::CompleteTask::Publish("easy", "", 10, "feed_animal", 3, 50);
  Regatta::Created::Publish();
  Regatta::GoRegattaViaSticker::Publish();
  Regatta::GoRegattaViaTaskInfo::Publish();
  Regatta::RegattaEnd::Publish(900, 3);
  Regatta::ReplaceTask::Publish("easy", "produce_crop", 3, 50, 4);
  Regatta::SeasonShopBought::Publish(2, "bench");
  Regatta::SeasonShopOpenViaUi::Publish();
  Regatta::SeasonShopOpenViaLocationItem::Publish();
  Regatta::ShuffleCard::Publish();
  Regatta::SpeedUpTask::Publish();
  Regatta::TakeTask::Publish(task);
  Regatta::TakeRewardCard::Publish(info, 5, "coin", 2);
  Regatta::TokenOverStorage::Publish(300);
  Regatta::TokensChanged::Publish(40, 12);
  Regatta::TutorialEvent::Publish(RegattaTutorialEventType::ButtonGo);
  RunFor(20s);

  std::map<std::string, Json> events;
  const auto records = Servers().Analytics().Records(AnalyticsServer::Intake);
  for (size_t i = before; i < records.size(); ++i)
    if (records[i].Event["type"] == Json("regatta"))
      events[records[i].Event["subtype"].As<std::string>()] = records[i].Event;
  struct Case {
    std::string Subtype;
    std::string Field;
    Json Value;
  };
  const Case cases[] = {
      {"bui_achieved", "boui_index", Json(2)},
      {"cancelActiveTask", "taskSubtype", Json("wheat")},
      {"completeTask", "taskType", Json("feed_animal")},
      {"created", "league", Json(league)},
      {"go_regatta_sticker", "neighborhoodID", Json(clan)},
      {"go_regatta_task_info", "season", Json(info->RegattaSeasonConfig()->Skin())},
      {"regatta_result", "place", Json(3)},
      {"replaceTask", "difficulty", Json(4)},
      {"season_shop_bought", "item", Json("bench")},
      {"season_shop_open_ui", "regattaID", Json(std::to_string(info->SeasonRegattaIndex()))},
      {"season_shop_open_map", "regattaID", Json(std::to_string(info->SeasonRegattaIndex()))},
      {"shuffle_card", "neighborhoodID", Json(clan)},
      {"speedup_task", "neighborhoodID", Json(clan)},
      {"take_task", "taskReward", Json(task->Score())},
      {"take_reward_card", "buyos", Json(2)},
      {"token_over_storage", "token", Json(300)},
      {"tokens_changed", "delta", Json(12)},
      {"tutorial_button_go", "neighborhoodID", Json(clan)},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Subtype);
    const auto found = events.find(test.Subtype);
    ASSERT_NE(found, events.end());
    EXPECT_EQ(found->second[test.Field], test.Value) << found->second.ToText();
  }
  // A task without a consumable reports no subtype of it.
  EXPECT_FALSE(events["completeTask"].Contains("taskSubtype"));
}

// Switches asked for together are made one after the other, in the order asked, and each request ends once the
// queue that holds it has been drained.
TEST_F(RegattaRaceTest, SwitchesQueueInTheOrderAskedAndEndTogether) {
  JoinBotClan();
  std::vector<RegattaStateType> seen;
  const auto watch = Message::Regatta::StateChanged::Subscribe(
      [&](const Message::Regatta::StateChanged&) { seen.push_back(Regatta()->RegattaState()); });
  // The idle state first asks the clan server about the clan: the inactive one is asked for meanwhile.
  const Task<> first = Regatta()->SwitchState(RegattaStateType::Idle);
  ASSERT_FALSE(first.IsDone());
  const Task<> second = Regatta()->SwitchState(RegattaStateType::Inactive);
  bool togetherWithFirst = false;
  first.WhenDone([&] { togetherWithFirst = second.IsDone(); });
  RunUntil([&] { return first.IsDone() && second.IsDone(); });
  EXPECT_TRUE(togetherWithFirst);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], RegattaStateType::Idle);
  EXPECT_EQ(seen[1], RegattaStateType::Inactive);
}

// Right after loading the game is still asking whether the clan races: the way into the regatta meanwhile waits for
// the answer and opens the race, never the countdown to the next one.
TEST_F(RegattaRaceTest, TheWayInWhileTheRaceIsAskedForOpensTheRace) {
  JoinBotClan();
  StopGame();
  RestartEngine({});
  BeginGame();
  Server().Fail({.What = ServerFault::Kind::Delay, .Path = "/regatta/get", .Duration = 2min});
  RunUntilLaunched();
  ASSERT_EQ(Regatta()->RegattaState(), RegattaStateType::Idle);
  ShowRegattaAutoCommand().Execute().Forget();
  const auto ui = Session::Service::Get<IUiService>();
  const auto countdown = [&] {
    return ui->ElementIsShown<RegattaNewSeasonPopupModel>(
        [](const auto& model) { return model->RegattaStateType != RegattaStateType::Active; });
  };
  RunFor(5s);
  EXPECT_FALSE(countdown());
  EXPECT_FALSE(ui->ElementIsShown<RegattaPopupModel>());
  RunFor(2min);
  EXPECT_EQ(Regatta()->RegattaState(), RegattaStateType::Active);
  EXPECT_FALSE(countdown());
  // This player has not yet seen the race's start: its popup comes first.
  EXPECT_TRUE(ui->ElementIsShown<RegattaNewSeasonPopupModel>());
}

// The race view waits for the race's data inside a transaction of its name, which ends once the data has come.
TEST_F(RegattaRaceTest, TheRaceViewWaitsForItsDataInsideATransaction) {
  JoinBotClan();
  const auto open = [] {
    return std::ranges::any_of(CrashCaptureTransaction::OpenTransactions(),
                               [](const auto& transaction) { return transaction->Name() == "RegattaShipsPopup"; });
  };
  Server().Fail({.What = ServerFault::Kind::Delay, .Path = "/regatta/get", .Duration = 1min});
  ShowRegattaShipPopupCommand().Execute().Forget();
  RunFor(5s);
  ASSERT_TRUE(Session::Service::Get<IUiService>()->ElementIsShown<RegattaPopupModel>());
  EXPECT_TRUE(open());
  RunFor(2min);
  EXPECT_FALSE(open());
}

// The race view and the way into it belong to the own town: a visit to a friend's farm takes the open view away, and
// a way in that was still waiting for the race's answer when the visit began opens nothing over that farm.
TEST_F(RegattaRaceTest, AVisitTakesTheRaceViewAwayAndAWayInThatWaitedOpensNothingThere) {
  JoinBotClan();
  const auto ui = Session::Service::Get<IUiService>();
  const auto visiting = [] { return Session::Provider::TryGet<IPlayerProfileProvider>() != nullptr; };
  Await(ShowRegattaShipPopupCommand().Execute());
  RunFor(2s);
  ASSERT_TRUE(ui->ElementIsShown<RegattaPopupModel>());
  Await(VisitFriendCommand("bot_state_id").Execute());
  RunUntil(visiting);
  RunFor(2s);
  EXPECT_FALSE(ui->ElementIsShown<RegattaPopupModel>());
  Await(LoadTownCommand{}.Execute());
  RunUntil([&] { return !visiting() && LocationUtility::IsInTown(); });

  StopGame();
  RestartEngine({});
  BeginGame();
  Server().Fail({.What = ServerFault::Kind::Delay, .Path = "/regatta/get", .Duration = 1min});
  RunUntilLaunched();
  ASSERT_EQ(Regatta()->RegattaState(), RegattaStateType::Idle);
  ShowRegattaAutoCommand().Execute().Forget();
  RunFor(1s);
  VisitFriendCommand("bot_state_id").Execute().Forget();
  RunUntil(visiting);
  RunFor(2min);
  EXPECT_TRUE(visiting());
  EXPECT_FALSE(Session::Service::Get<IUiService>()->ElementIsShown<RegattaPopupModel>());
  EXPECT_FALSE(Session::Service::Get<IUiService>()->ElementIsShown<RegattaNewSeasonPopupModel>());
}

// The race asks about the clan as it sets sail; an answer that comes only once the town has been left, as for a visit,
// meets a race that the town has let go of, and is dropped without a word.
TEST_F(RegattaRaceTest, AClanAnswerThatComesAfterTheTownWasLeftIsDropped) {
  JoinBotClan();
  const auto visiting = [] { return Session::Provider::TryGet<IPlayerProfileProvider>() != nullptr; };
  // Once the race has answered, the clan's answer that sets it sailing takes a minute.
  const Subscription slowClan = Server().OnRequest.Subscribe([&](const WebRequest& request) {
    if (request.Url.contains("/regatta/get"))
      Server().Fail({.What = ServerFault::Kind::Delay, .Path = "/neighborhood/get", .Duration = 1min});
  });
  Regatta()->SwitchState(RegattaStateType::Idle).Forget();
  RunFor(5s);
  VisitFriendCommand("bot_state_id").Execute().Forget();
  RunUntil(visiting);
  RunFor(2min);
  EXPECT_TRUE(visiting());
}

// The race view stays open under the clan's window that its emblem opens: a player who leaves the clan there and comes
// back finds the old race still drawn, whose buoys and chest no longer belong to any boat of theirs, and opens nothing.
TEST_F(RegattaRaceTest, TheRaceViewOfAClanLeftClosesAndItsChestOpensNothing) {
  JoinBotClan();
  const auto ui = Session::Service::Get<IUiService>();
  Await(ShowRegattaShipPopupCommand().Execute());
  RunFor(2s);
  ASSERT_TRUE(ui->ElementIsShown<RegattaPopupModel>());
  ShowRegattaTabsPopupCommand{}.Execute().Forget();
  RunFor(2s);
  ASSERT_TRUE(ui->ElementIsShown<RegattaTabsPopupModel>());
  Await(Neighborhood::QuitNeighborhoodCommand{}.Execute());
  RunFor(2s);
  ASSERT_FALSE(Regatta()->GetSelfRegattaBoat());
  // The race view and its tabs close with the clan; a chest asked for by what still stood opens nothing.
  EXPECT_FALSE(ui->ElementIsShown<RegattaPopupModel>());
  EXPECT_FALSE(ui->ElementIsShown<RegattaTabsPopupModel>());
  ShowRegattaChestPopupCommand{nullptr}.Execute().Forget();
  RunFor(2s);
  Player::ExpectNo("ChestPopup");
}

// Clouds drift over the race lines now and then, right to left.
TEST_F(RegattaRaceTest, CloudsDriftOverTheRaceLines) {
  JoinBotClan();
  Await(ShowRegattaShipPopupCommand().Execute());
  const auto drifting = [] {
    for (const auto& graphic : Scene::FindAll<SkeletonGraphic>())
      if (const auto cloud = graphic->Owner()->Parent(); cloud && cloud->Name() == "Cloud") return graphic;
    return Ref<SkeletonGraphic>();
  };
  RunUntil([&] { return bool(drifting()); }, 90s);
  const auto cloud = drifting();
  ASSERT_TRUE(cloud);
  const float x = cloud->Owner()->Parent()->LocalPosition().X;
  Step(30);
  EXPECT_LT(cloud->Owner()->Parent()->LocalPosition().X, x);
}

// A cloud whose skeleton has not come yet waits for it out of sight, and drifts once it is there.
TEST_F(RegattaRaceTest, ACloudWaitsOutOfSightForItsSkeleton) {
  std::string line = ReadFile("content/regatta/ui/Regatta/Line.json").value();
  const std::string data = R"("_data": "Regatta/Cloud", )";
  line.erase(line.find(data), data.size());
  SetContent("regatta/ui/Regatta/Line.json", line);
  JoinBotClan();
  RestartGame();
  RunFor(3s);
  RunUntil(IsRacing);
  Await(ShowRegattaShipPopupCommand().Execute());
  RunFor(2s);
  std::vector<Ref<SkeletonGraphic>> clouds;
  for (const auto& graphic : Scene::FindAll<SkeletonGraphic>(Inactive::Include))
    if (const auto cloud = graphic->Owner()->Parent(); cloud && cloud->Name() == "Cloud") clouds.push_back(graphic);
  ASSERT_FALSE(clouds.empty());
  // Shown, but off the screen's left edge.
  for (const auto& cloud : clouds) {
    EXPECT_TRUE(cloud->Owner()->IsActiveSelf());
    EXPECT_LT(Canvas::Of(*cloud->Owner())->WorldToScreen(cloud->Owner()->Parent()->Position()).X, -100);
  }
  RunFor(30s);
  const auto skeleton = Assets::Load<SkeletonData>("Regatta/Cloud");
  for (const auto& cloud : clouds) {
    EXPECT_TRUE(cloud->Owner()->IsActiveSelf()) << "the cloud gives up waiting";
    cloud->SetData(skeleton);
  }
  // Drifting along its line at its height.
  RunUntil(
      [&] {
        return std::ranges::any_of(clouds, [](const auto& cloud) {
          return cloud->Owner()->IsActiveSelf() && cloud->Owner()->Parent()->LocalPosition().Y == 30 &&
                 cloud->Owner()->Parent()->LocalPosition().X > 0;
        });
      },
      90s);
}

// A buoy says what it is for while it is held: that the boat wins its card by sailing past it; a tap shows the cards.
TEST_F(RegattaRaceTest, ABuoyHeldSaysWhatItWins) {
  JoinBotClan();
  Await(ShowRegattaShipPopupCommand().Execute());
  RunFor(2s);
  Player::Hold("Decorations/Point", 1s, Player::Release::No);
  Player::Expect("\"Sail past this buoy\"");
  Player::LetGo();
  // A tap opens the chest, to look at the cards to be won.
  Player::Tap("Decorations/Point");
  Player::Expect("ChestPopup");
}

// What the regatta's screens show says what it is at a press, as the buoys do: the good that a task asks for, held
// on the board; a good of the season shop, held; a buoy's card in the chest, tapped; a range's prize in the standings,
// tapped.
TEST_F(RegattaRaceTest, TheBoardsGoodTheShopsGoodsAndTheChestsCardsSayWhatTheyAre) {
  const int64_t clan = JoinBotClan();
  ASSERT_TRUE(Servers().SetRegattaTasks(clan, Json::Array({WheatTask()})));
  ShowRegattaTabsPopupCommand{}.Execute().Forget();
  const std::string board = "TabsPopup/Body/Content/TaskBoard/Tasks/";
  Player::Tap(board + "Board/Viewport/Items/New/TaskItem");
  Player::Hold(board + "Details/Open/Icon", 1s, Player::Release::No);
  Player::Expect("ContractPierTooltipModel");
  Player::LetGo();
  RunFor(1s);
  Player::Back();
  RunFor(1s);

  ShowRegattaShopPopupCommand{false}.Execute().Forget();
  Player::Hold("ShopItem", 1s, Player::Release::No);
  Player::Expect("ConsumableTooltipModel");
  Player::LetGo();
  RunFor(1s);
  Player::Back();
  RunFor(1s);

  ShowRegattaChestPopupCommand{nullptr}.Execute().Forget();
  Player::Tap("ChestItem");
  Player::Expect("CardTooltip");
  Player::Back();
  RunFor(1s);

  ShowRegattaTabsPopupCommand{RegattaTabsState::Leaderboard}.Execute().Forget();
  Player::Tap("Range1/Reward");
  Player::Expect("ConsumableTooltipModel");
}

// The season's standings and a boat's statistics lead back to the tabs when they close: closed by a restart or by a
// visit, they lead nowhere, since the race has gone with the town.
TEST_F(RegattaRaceTest, ARegattaPopupThatClosesWithTheTownOpensNoOther) {
  JoinBotClan();
  const auto tabs = [] { return Session::Service::Get<IUiService>()->ElementIsShown<RegattaTabsPopupModel>(); };
  Await(ShowRegattaWorldTopPopupCommand().Execute());
  RunFor(2s);
  RestartGame();
  RunFor(3s);
  EXPECT_FALSE(tabs());

  RunUntil(IsRacing);
  Await(ShowRegattaStatisticsPopupCommand().Execute());
  RunFor(2s);
  Await(VisitFriendCommand("bot_state_id").Execute());
  RunUntil([] { return Session::Provider::TryGet<IPlayerProfileProvider>() != nullptr; });
  RunFor(3s);
  EXPECT_FALSE(tabs());
}

// The countdown's lessons are the own town's: one closed as the player sails off gives none, and leads to nothing
// over the island; one closed at home shows the way to the clan.
TEST_F(RegattaRaceTest, TheCountdownClosedBySailingOffGivesNoLesson) {
  std::vector<std::string> events;
  const auto heard =
      Message::Other::Event::Subscribe([&](const Message::Other::Event& event) { events.push_back(event.EventName); });
  const auto ui = Session::Service::Get<IUiService>();
  const auto countdown = [&] { return ui->ElementIsShown<RegattaNewSeasonPopupModel>(); };
  const auto lessons = [&] { return std::ranges::count(events, "regatta_neigborhood_tutorial"); };
  ShowRegattaAutoCommand().Execute().Forget();
  RunUntil(countdown);
  const auto [started, handler] = Await(LoadLocationCommand("location_1").Execute());
  ASSERT_TRUE(started);
  Await(handler->WaitCompletion());
  RunFor(2s);
  EXPECT_FALSE(countdown());
  EXPECT_EQ(lessons(), 0);

  Await(LoadTownCommand{}.Execute());
  RunUntil([] { return LocationUtility::IsInTown() && Session::Provider::TryGet<IRegattaProvider>(); });
  RunFor(2s);
  ShowRegattaAutoCommand().Execute().Forget();
  RunUntil(countdown);
  Await(HideElementCommand(ui->ElementsModule()->TryGetHandler([](const Ref<IUiElementHandler>& handler) {
          return Is<RegattaNewSeasonPopupModel>(handler->Model());
        })).Execute());
  RunFor(2s);
  EXPECT_EQ(lessons(), 1);
}

// The names that a regatta call writes after "sargs", in their order, and the "sargs" it names.
std::pair<std::vector<std::string>, std::string> OwnFields(const WebRequest& request) {
  std::vector<std::string> names;
  std::string sargs;
  bool past = false;
  for (const std::string& field : Split(request.Body, "&")) {
    const std::string name(field.substr(0, field.find('=')));
    if (past) names.push_back(name);
    if (name == "sargs") {
      past = true;
      // The names' commas go escaped.
      for (const std::string& part : Split(field.substr(field.find('=') + 1), "%2C"))
        sargs += (sargs.empty() ? "" : ",") + part;
    }
  }
  return {names, sargs};
}

TEST_F(RegattaRaceTest, EachRaceCallWritesItsFieldsInItsOrder) {
  std::vector<WebRequest> requests;
  const Subscription recording = Server().OnRequest.Subscribe([&](WebRequest request) {
    request.OnProgress = nullptr;
    if (request.Url.contains("/regatta/")) requests.push_back(std::move(request));
  });
  JoinBotClan();
  Await(Regatta()->TakeTask(0));
  Regatta()->CurrentTask()->CheatComplete();
  RunUntil([] { return !Regatta()->CurrentTask(); });
  RunFor(3s);

  const auto find = [&](std::string_view path, bool withTasks) -> const WebRequest* {
    for (const WebRequest& request : requests)
      if (request.Url.contains(path) && request.Body.contains("&tasks=") == withTasks) return &request;
    return nullptr;
  };
  using Names = std::vector<std::string>;
  struct Case {
    std::string_view Path;
    bool WithTasks;
    std::string Sargs;
    Names Fields;
  };
  const Case cases[] = {
      {"/regatta/get",
       false,
       "neighborhoodID,regattaStart,user",
       {"season", "seconds", "debugMode", "regattaStart", "regattaEnd", "canJoinRegattaAfterStart", "singleBoatMode",
        "seasonWeek", "neighborhoodID", "user"}},
      {"/regatta/get",
       true,
       "neighborhoodID,regattaStart,tasks,createRegattaDeadline,league",
       {"timeLapse", "logo", "tasks", "seconds", "debugMode", "name", "league", "realSpent", "createRegattaDeadline",
        "regattaStart", "regattaEnd", "singleBoatMode", "seasonWeek", "prevBuoysReached", "season", "players", "level",
        "neighborhoodID", "user"}},
      {"/regatta/take-task",
       false,
       "neighborhoodID,regattaStart,taskID,endTime",
       {"timeLapse", "regattaID", "taskID", "replacement", "seconds", "debugMode", "regattaStart", "regattaEnd",
        "endTime", "singleBoatMode", "seasonWeek", "season", "neighborhoodID", "user"}},
      {"/regatta/done-task",
       false,
       "neighborhoodID,regattaStart,taskID",
       {"timeLapse", "regattaID", "taskID", "seconds", "debugMode", "regattaStart", "regattaEnd", "singleBoatMode",
        "seasonWeek", "season", "neighborhoodID", "user"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.Path) + (test.WithTasks ? " with tasks" : ""));
    const WebRequest* request = find(test.Path, test.WithTasks);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Method, "POST");
    const auto [fields, sargs] = OwnFields(*request);
    EXPECT_EQ(sargs, test.Sargs);
    EXPECT_EQ(fields, test.Fields);
  }
}

// The clan's chat hears of a race that the server has made, and not of one that it would not make.
TEST_F(RegattaRaceTest, OnlyARaceTheServerMadeIsAnnouncedInTheClansChat) {
  const int64_t clan = JoinBotClanBeforeTheRace();
  const auto notices = [&] {
    return std::ranges::count_if(Servers().Chat().Items(clan), [](const Json& item) {
      return item.Find("localeKey") && item["localeKey"] == Json("chat.system.regatta.started");
    });
  };
  ASSERT_EQ(notices(), 1);  // The race that the joined clan set out on.

  // Once more the status asks for the clan's tasks, and this time the creation is refused.
  for (const char* word : {"no_regatta_yet_need_tasks", "immature_neighborhood"})
    Server().Fail(
        {.What = ServerFault::Kind::Reply, .Path = "/regatta/get", .Body = Json::Object({{"error", word}}).ToText()});
  Await(Regatta()->SwitchState(RegattaStateType::Idle));
  RunFor(10s);
  EXPECT_EQ(Regatta()->RegattaState(), RegattaStateType::Inactive);
  EXPECT_EQ(notices(), 1);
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

// A take that a clanmate was quicker to, or one given up meanwhile, is refused in words the player can read, and takes
// nothing: the task board the alert leads back to is refreshed.
TEST_F(RegattaRaceTest, ATakeTheServerRefusesSaysWhyInWords) {
  const int64_t clan = JoinBotClan();
  const auto task = [](const char* key, Json value) {
    Json task = Json::Object(
        {{"number", 3}, {"tokens", 7}, {"score", 90}, {"dif", "normal"}, {"type", "mine_ore"}, {"duration", 7200}});
    task.Set(key, std::move(value));
    return task;
  };
  ASSERT_TRUE(Servers().SetRegattaTasks(clan, Json::Array({task("assignee", "a_clanmate"), task("canceled", true)})));
  const auto shownAlert = [] {
    Ref<IUiElementHandler> found;
    Session::Service::Get<IUiService>()->ElementsModule()->HasHandler([&](const Ref<IUiElementHandler>& handler) {
      if (As<AlertPopupModel>(handler->Model())) found = handler;
      return found != nullptr;
    });
    return found;
  };

  for (const auto& [index, word] : {std::pair{0, "already_assigned"}, std::pair{1, "task_canceled"}}) {
    EXPECT_FALSE(Await(Regatta()->TakeTask(index))) << word;
    RunFor(1s);
    const Ref<IUiElementHandler> alert = shownAlert();
    ASSERT_TRUE(alert) << word;
    const std::string key = std::string("popup.regatta_tasks.") + word;
    EXPECT_EQ(As<AlertPopupModel>(alert->Model())->MessageTextKey, key);
    EXPECT_NE(LocalizationUtility::Localize(key), key);
    EXPECT_FALSE(Regatta()->CurrentTask()) << word;
    Await(HideElementCommand(alert).Execute());
  }
  // The third refusal comes only once the race is over, through the same alert.
  EXPECT_NE(LocalizationUtility::Localize("popup.regatta_tasks.cannot_edit_after_finish"),
            "popup.regatta_tasks.cannot_edit_after_finish");
}

// A take that waits for its confirmation (the player holds all the tokens the season allows) while the board loads
// again without the selected task, as a task's failure makes it, takes nothing once confirmed: no take is announced,
// and Take serves the next choice.
TEST_F(RegattaRaceTest, AConfirmedTakeWhoseTaskLeftTheSelectionTakesNothing) {
  const int64_t clan = JoinBotClan();
  ASSERT_TRUE(Servers().SetRegattaTasks(clan, Json::Array({WheatTask()})));
  SetCount("i_season_regatta_token", Regatta()->Config()->RegattaSeasons().TokensLimit());
  int announced = 0;
  const auto watch = Message::Other::Event::Subscribe([&](const Message::Other::Event& event) {
    if (event.EventName == "RegattaEvent.TASK_TAKEN") ++announced;
  });
  ShowRegattaTabsPopupCommand{}.Execute().Forget();
  const std::string board = "TabsPopup/Body/Content/TaskBoard/Tasks/";
  Player::Tap(board + "Board/Viewport/Items/New/TaskItem");
  Player::Tap(board + "Details/Open/Take");
  Player::Expect("ConfirmationPopupModel/Ok");
  Message::Regatta::FailedTask::Publish();
  RunFor(2s);
  Player::Tap("ConfirmationPopupModel/Ok");
  RunFor(2s);
  EXPECT_EQ(announced, 0);
  EXPECT_FALSE(Regatta()->CurrentTask());

  Player::Tap(board + "Board/Viewport/Items/New/TaskItem");
  Player::Expect(board + "Details/Open/Take");
  EXPECT_TRUE(Scene::Find(board + "Details/Open/Take")->GetComponent<Button>()->IsInteractable());
}

// A take on the board that the server refuses, a clanmate having been quicker, is announced neither to the first race's
// lesson nor to the backend; a take that the server lets through is, once.
TEST_F(RegattaRaceTest, OnlyATakeTheServerLetThroughIsAnnounced) {
  const int64_t clan = JoinBotClan();
  const auto tasks = [](const char* first, const char* second) {
    Json tasks = Json::Array();
    for (const char* assignee : {first, second}) {
      Json task = WheatTask();
      if (assignee) task.Set("assignee", assignee);
      tasks.Add(std::move(task));
    }
    return tasks;
  };
  ASSERT_TRUE(Servers().SetRegattaTasks(clan, tasks(nullptr, "a_clanmate")));
  int announced = 0;
  int reported = 0;
  const auto lesson = Message::Other::Event::Subscribe([&](const Message::Other::Event& event) {
    if (event.EventName == "RegattaEvent.TASK_TAKEN") ++announced;
  });
  const auto backend = Message::Regatta::TakeTask::Subscribe([&](const Message::Regatta::TakeTask&) { ++reported; });
  ShowRegattaTabsPopupCommand{}.Execute().Forget();
  const std::string board = "TabsPopup/Body/Content/TaskBoard/Tasks/";
  const auto takeTheNewTask = [&] {
    Player::Tap(board + "Board/Viewport/Items/New/TaskItem");
    Player::Tap(board + "Details/Open/Take");
    RunFor(2s);
  };

  // The clanmate takes the first task meanwhile, and gives up the second.
  Player::Expect(board + "Board/Viewport/Items/New/TaskItem");
  ASSERT_TRUE(Servers().SetRegattaTasks(clan, tasks("a_clanmate", nullptr)));
  takeTheNewTask();
  Player::Expect("AlertPopupModel/Ok");
  EXPECT_EQ(announced, 0);
  EXPECT_EQ(reported, 0);
  EXPECT_FALSE(Regatta()->CurrentTask());

  Player::Tap("AlertPopupModel/Ok");
  RunFor(2s);
  takeTheNewTask();
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(reported, 1);
  ASSERT_TRUE(Regatta()->CurrentTask());
  EXPECT_EQ(Regatta()->CurrentTask()->Uid(), 1);
}

// The speed-up of a removed task may be pressed again while the first press waits for the bank: it is paid once.
TEST_F(RegattaRaceTest, ARemovedTasksSpeedUpPressedAgainWhileItPaysIsPaidOnce) {
  const int64_t clan = JoinBotClan();
  Servers().Clans().SetRank(clan, std::string(ProfileServiceUtility::GetModel<IStateModel>()->CurrentId()),
                            ClanRank::Elder);
  Await(Regatta()->CancelTask(0));
  ShowRegattaTabsPopupCommand{}.Execute().Forget();
  Player::Tap("TabsPopup/Body/Content/TaskBoard/Tasks/Board/Viewport/Items/New/TaskItem/Removed");
  const std::string speedUp = "TabsPopup/Body/Content/TaskBoard/Tasks/Details/Removed/SpeedUp";
  Player::Expect(speedUp);
  const auto& tasks = Regatta()->GetSelfRegattaBoat()->Tasks();
  const auto removed =
      std::ranges::find_if(tasks, [](const auto& task) { return task->StartTime() > ITimeService::Now(); });
  ASSERT_NE(removed, tasks.end());
  const int price = Regatta()->GetSpeedupCost((*removed)->Uid());
  ASSERT_GT(price, 0);
  SetCount("diamond", 0);
  for (int press = 0; press < 2; ++press) Scene::Find(speedUp)->GetComponent<ConfirmButton>()->OnPressed();
  Player::Reach("OfferBankPopupModel");
  EXPECT_EQ(BuyFirstDiamondPack(), price);
  Player::ExpectNo("OfferBankPopupModel");
  Player::ExpectNo("\"Removed: a new task comes back in\"");
}

// With the board's tasks used, a task bought may be pressed again while the bank is open for its diamonds: the buy
// button stands disabled meanwhile, and the task is bought and paid once.
TEST_F(RegattaRaceTest, ATaskBoughtWhileItsDiamondsAreBoughtIsPaidOnce) {
  JoinBotClan();
  const auto left = [] {
    return RegattaExtension::GetLeftTaskCount(Regatta()->GetSelfRegattaBoat()->Tasks(), Regatta()->TaskLimit());
  };
  for (int guard = 0; left() > 0 && guard < 20; ++guard) {
    const auto& tasks = Regatta()->GetSelfRegattaBoat()->Tasks();
    const auto open = std::ranges::find_if(tasks, [](const auto& task) {
      return task->State() == RegattaTaskState::StateInactive && task->StartTime() <= ITimeService::Now();
    });
    ASSERT_NE(open, tasks.end());
    const int32_t uid = (*open)->Uid();
    ASSERT_TRUE(Await(Regatta()->TakeTask(uid)));
    Await(Regatta()->CancelAssignedTask(uid));
  }
  ASSERT_EQ(left(), 0);
  const int limit = Regatta()->TaskLimit();
  const int price = RegattaExtension::GetBuyTaskPrice(Regatta()->Config());
  ShowRegattaTabsPopupCommand{}.Execute().Forget();
  const std::string buy = "TabsPopup/Body/Content/TaskBoard/Tasks/Details/Ends/Buy";
  Player::Expect(buy);
  SetCount("diamond", 0);
  Player::Tap(buy);
  Player::Tap(buy);
  Player::Reach("OfferBankPopupModel");
  const auto button = Scene::Find(buy)->GetComponent<Button>();
  EXPECT_FALSE(button->IsInteractable());
  for (int press = 0; press < 2; ++press) button->Press();
  EXPECT_EQ(BuyFirstDiamondPack(), price);
  Player::ExpectNo("OfferBankPopupModel");
  EXPECT_EQ(Regatta()->TaskLimit(), limit + 1);
  EXPECT_TRUE(button->IsInteractable());
}

// The race's end shows as it comes: in the frame in which the race counts as over, the town's sticker waits for the
// results and the race view's tasks button turns grey.
TEST_F(RegattaRaceTest, TheRaceEndShowsInTheFrameItComes) {
  JoinBotClan();
  const DateTime end = Regatta()->GetCurrentRegattaInfo()->EndDate();
  RestartGame(end - ITimeService::Now() - 20s);
  RunFor(3s);
  RunUntil(IsRacing);
  Await(ShowRegattaShipPopupCommand().Execute());
  RunUntil([] { return Regatta()->GetCurrentRegattaInfo()->IsExpired(); }, 1min);
  Step(1);
  const auto finish = Scene::Find("TownScreen/Regatta/Button/Finish");
  ASSERT_TRUE(finish);
  EXPECT_TRUE(finish->IsActiveInHierarchy());
  const auto tasks = Scene::Find("ShipsPopup/Body/Buttons/Tasks");
  ASSERT_TRUE(tasks);
  EXPECT_FALSE(tasks->IsActiveInHierarchy());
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

namespace Tidewell {
namespace {

// Past the race's end, with the free changes used: a change paid for may be pressed again while the bank is open for
// its diamonds, and the second press neither pays nor changes anything.
TEST_F(RegattaRaceTest, AChangePressedAgainWhileItsDiamondsAreBoughtIsPaidOnce) {
  const int64_t clan = JoinBotClan();
  Servers().SetRegattaPace(clan, 3.0);
  RestartGame(121h);
  RunFor(3s);
  ASSERT_TRUE(Regatta()->GetCurrentRegattaInfo());
  ASSERT_TRUE(Regatta()->GetCurrentRegattaInfo()->IsExpired());
  Await(UpdateModelCommand<ICurrentRegattaModel>([](Ref<ICurrentRegattaModel> model) {
          model->SetFlashShuffles({{0}, {0}});
        }).Execute());
  ASSERT_EQ(Regatta()->GetShufflesLeft(), 0);
  ShowRegattaChestPopupCommand{nullptr}.Execute().Forget();
  Player::Tap("ChestPopup/Body/Cards/Viewport/Items/ChestItem");
  SetCount("diamond", 0);
  const std::string pay = "ChestPopup/Body/Buttons/ChangeSlot/ChangePay";
  Player::Tap(pay);
  Player::Tap(pay);
  Player::Reach("OfferBankPopupModel");
  // The bank covers the button; a press that still reaches it is the one in question.
  const auto button = Scene::Find(pay)->GetComponent<Button>();
  EXPECT_FALSE(button->IsInteractable());
  for (int press = 0; press < 2; ++press) button->Press();
  EXPECT_EQ(BuyFirstDiamondPack(), Regatta()->Config()->ShufflePrice());
  Player::ExpectNo("OfferBankPopupModel");
  EXPECT_TRUE(button->IsInteractable());
  const auto shuffles = ProfileServiceUtility::GetModel<ICurrentRegattaModel>()->FlashShuffles();
  EXPECT_EQ(shuffles, (std::vector<std::vector<int32_t>>{{0}, {0}, {0}}));
}

}  // namespace
}  // namespace Tidewell
