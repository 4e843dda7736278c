#include "game/events/underwater/competition/underwater_competition.h"

#include <gtest/gtest.h>

#include "app/local_server_transport.h"
#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/locations/competition/location_event_top.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/underwater/configs/underwater_configs.h"
#include "game/events/underwater/items/submarine_state.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/events/underwater/ui/underwater_leaderboard_popup.h"
#include "game/events/underwater/ui/underwater_reward_popups.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/profile/locations/location_model.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/loading/waiting_popups.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/ui_messages.h"
#include "game/ui/widgets/texts/flying_text.h"
#include "server/local_server.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

using Goods = std::vector<std::pair<std::string, int>>;

// A level-8 farm while the server lists the dive, with its room on the local competition server.
class UnderwaterCompetitionTest : public ItemsTest {
protected:
  UnderwaterCompetitionTest() { ListsLocations = true; }

  void Start() {
    StartWithState(R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 8 },
      "quests": { "closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens"],
                  "lastClosed": "feed_hens" }, "persistentData": { "underwater_top_lesson": "seen" } })");
    RunFor(10s);
    const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
    ASSERT_TRUE(provider);
    Dive = EventLocationsExtensions::GetLocation<IUnderwaterLocationModule>(*provider, {});
    ASSERT_TRUE(Dive && Dive->IsStarted());
  }

  void GainPearls(int count) {
    Await(AddConsumablesCommand{
        .Consumables = {{Assets::Load<ItemConsumableConfig>("Consumables/i_underwater_pearl"), count}},
        .LocationUid = "underwater_1"}
              .Execute());
    RunFor(5s);
  }

  static Goods GoodsOf(const std::vector<ConsumableInfo>& infos) {
    Goods list;
    for (const ConsumableInfo& info : infos) list.emplace_back(info.ItemConsumableConfig->Uid(), info.Count);
    return list;
  }

  bool OpenLeaderboard() { return Await(ShowUnderwaterLeaderboardCommand().Execute()); }

  // A goal's box: a tap opens it, the next takes what it holds.
  static void CollectBox() {
    Player::Expect("GiveRewardsFromBoxPopupModel");
    Player::Tap("GiveRewardsFromBoxPopupModel");
    Player::Wait(2s);
    Player::Tap("GiveRewardsFromBoxPopupModel");
    Player::ExpectNo("GiveRewardsFromBoxPopupModel");
  }

  Ref<ILocationModel> Record() const { return As<ILocationModel>(Dive->Model()); }

  // Closes a run without pearls: whether the character's words came, taken away, before the close ended.
  bool ClosesWithTheDialog() {
    const auto model = Record();
    const auto close = Dive->CloseLocation();
    Player::Wait(2s);
    Player::ExpectNo("CompletedBubble");
    const auto ui = Session::Service::TryGet<IUiService>();
    const bool shown = ui->ElementIsShown<DialogPopupModel>();
    for (int taps = 0; taps < 5 && ui->ElementIsShown<DialogPopupModel>(); ++taps) {
      Player::Tap("DialogPopupModel");
      Player::Wait(1s);
    }
    Await(close);
    EXPECT_EQ(model->EventState(), LocationState::Closed);
    return shown;
  }

  Ref<IUnderwaterLocationModule> Dive;
};

TEST_F(UnderwaterCompetitionTest, PlacesPayTheBandsThatHoldThem) {
  Start();
  const auto rewards = Dive->LocationRewards();
  ASSERT_TRUE(rewards);
  const std::vector<std::pair<int, Goods>> cases{{1, {{"diamond", 40}, {"coin", 1000}}},
                                                 {3, {{"diamond", 25}, {"coin", 600}}},
                                                 {10, {{"diamond", 10}, {"coin", 300}}},
                                                 {30, {{"coin", 150}}},
                                                 {31, {}},
                                                 {0, {}}};
  for (const auto& [place, goods] : cases) EXPECT_EQ(GoodsOf(rewards->GetRewardsByPlace(place)), goods) << place;
}

TEST_F(UnderwaterCompetitionTest, TheBathyscapheSinksPastEachGoalOnceAndPaysIt) {
  Start();
  // The first opening seats the player among the bots and keeps the room.
  ASSERT_TRUE(OpenLeaderboard());
  RunUntil([this] { return Dive->IsInCompetition(); });
  EXPECT_EQ(Dive->PlayersCount(), UnderwaterLocationModule::MAX_PLAYERS_IN_ROOM);
  Player::Tap("UnderwaterLeaderboardModel/Close");
  RunFor(1s);

  // 160 pearls pass the goals of 50 and 150: the icon's gift mark waits for them.
  GainPearls(160);
  EXPECT_TRUE(Dive->HasNotTakenGifts());
  std::vector<std::pair<int, int>> paid;
  const auto payments = Message::Underwater::GivePersonalRewards::Subscribe(
      [&paid](const Message::Underwater::GivePersonalRewards& goal) {
        paid.emplace_back(goal.RewardId, goal.RewardPoints);
      });
  const int coins = Count("coin");
  const int diamonds = Count("diamond");
  ASSERT_TRUE(OpenLeaderboard());
  // The count-up stops at each goal and goes on only once its box has been opened.
  CollectBox();
  EXPECT_EQ(paid, (std::vector<std::pair<int, int>>{{0, 50}}));
  EXPECT_EQ(Record()->CompetitionLastSeenScore(), 50);
  CollectBox();
  RunFor(3s);
  EXPECT_EQ(paid, (std::vector<std::pair<int, int>>{{0, 50}, {1, 150}}));
  EXPECT_EQ(Count("coin"), coins + 200);
  EXPECT_EQ(Count("diamond"), diamonds + 5);
  EXPECT_EQ(Record()->CompetitionLastSeenScore(), 160);
  EXPECT_FALSE(Dive->HasNotTakenGifts());

  // Opened again, and after a restart, the bathyscaphe stands where it stopped and pays nothing.
  Player::Tap("UnderwaterLeaderboardModel/Close");
  RunFor(1s);
  ASSERT_TRUE(OpenLeaderboard());
  RunFor(3s);
  Player::ExpectNo("GiveRewardsFromBoxPopupModel");
  Player::Tap("UnderwaterLeaderboardModel/Close");
  RestartGame();
  RunFor(10s);
  Dive = EventLocationsExtensions::GetLocation<IUnderwaterLocationModule>(
      *Session::Provider::TryGet<IEventLocationsProvider>(), {});
  ASSERT_TRUE(Dive);
  ASSERT_TRUE(OpenLeaderboard());
  RunFor(3s);
  Player::ExpectNo("GiveRewardsFromBoxPopupModel");
  EXPECT_EQ(Count("coin"), coins + 200);
  EXPECT_EQ(paid.size(), 2u);
}

TEST_F(UnderwaterCompetitionTest, EachDiverOfTheRoomIsNamedOnTheBoard) {
  Start();
  ASSERT_TRUE(OpenLeaderboard());
  RunUntil([this] { return Dive->IsInCompetition(); });
  const auto top = Await(Dive->GetLeaderboardTop());
  ASSERT_TRUE(top);
  Player::Expect("UnderwaterLeaderboardModel");
  // The room lists the player, who has chosen no name, under its placeholder: the board says "You" there.
  ASSERT_TRUE(top->MyRow());
  const auto own = top->MyRow()->UserUid();
  std::vector<std::string> listed;
  for (const auto& row : top->WorldTop())
    listed.push_back(row->UserUid() == own ? std::string("You") : row->UserName().value_or(""));
  EXPECT_GT(std::ranges::count_if(listed, [](const std::string& name) { return !name.empty(); }), 1);
  EXPECT_EQ(std::ranges::count(listed, std::string("You")), 1);
  // The room's own order, one column each; the first bot in sight is named on the screen as well.
  std::vector<std::string> shown;
  const auto columns = Scene::Find("UiContainer/PopupLayer/UnderwaterLeaderboardModel/Body/Sea/Viewport/Content");
  ASSERT_TRUE(columns);
  for (const auto& column : columns->Children()) {
    const auto name = column->Find("Avatar/Name");
    const auto text = name ? name->GetComponent<TextTarget>() : nullptr;
    shown.push_back(text && text->Label() ? text->Label()->Text() : "");
  }
  EXPECT_EQ(shown, listed);
  Player::Expect(Format("\"{}\"", listed.at(1)));
}

TEST_F(UnderwaterCompetitionTest, LeavingTheCompetitionsGivesTheDiversSeatBackToABot) {
  Start();
  ASSERT_TRUE(OpenLeaderboard());
  RunUntil([this] { return Dive->IsInCompetition(); });
  const std::string own = Record()->CompetitionUserUid();
  const auto seated = [this, &own] {
    const Json room = Server().Server().CompetitionRoomOf(own);
    if (room.IsNull()) return false;
    return std::ranges::any_of(room["players"].Items(),
                               [&own](const Json& player) { return player["_id"].String() == own; });
  };
  ASSERT_TRUE(seated());
  Await(Session::Provider::TryGet<IEventLocationsProvider>()->RemovePlayerFromCompetitionRooms());
  EXPECT_FALSE(seated());
}

TEST_F(UnderwaterCompetitionTest, PastTheDeadlineAPlayerWhoNeverJoinedIsToldSoOverTheSubmarine) {
  Start();
  ASSERT_FALSE(Dive->IsInCompetition());
  const auto config = As<IUnderwaterLocationConfig>(Dive->GetLocationConfig());
  ASSERT_TRUE(config);
  const TimeSpan untilDeadline =
      Dive->Data()->EndTime - config->DeadlineDuration() - Session::Service::Get<ITimeService>()->CurrentTime();
  if (untilDeadline > TimeSpan{}) {
    EXPECT_FALSE(Dive->IsDisabledByDeadline());
    RestartGame(untilDeadline + 1min);
    RunFor(10s);
    Dive = EventLocationsExtensions::GetLocation<IUnderwaterLocationModule>(
        *Session::Provider::TryGet<IEventLocationsProvider>(), {});
    ASSERT_TRUE(Dive && Dive->IsStarted());
  }
  EXPECT_TRUE(Dive->IsDisabledByDeadline());
  // As a tap on the town's submarine does.
  const auto submarine = As<SubmarineState>(Item("yellow_submarine")->ActiveState());
  ASSERT_TRUE(submarine);
  // The dive still runs, and its submarine still shows its oxygen; a tap on either says that joining has closed.
  EXPECT_TRUE(submarine->IsBubbleVisible());
  std::vector<std::string> notices;
  const auto shown = Message::Ui::Element::Shown::Subscribe([&notices](const Message::Ui::Element::Shown& message) {
    if (const auto text = As<FlyingTextModel>(message.ElementModel)) notices.push_back(text->LocalizationKey);
  });
  submarine->OnViewClick();
  RunFor(2s);
  EXPECT_EQ(notices, std::vector<std::string>{"location_competition.deadline"});
  Player::ExpectNo("LoadingPopupModel");
  Player::ExpectNo("UnderwaterLeaderboardModel");
  EXPECT_FALSE(Dive->IsInCompetition());
}

// A run that ends while the player is away on another island waits for the player's return to close: its last
// leaderboard and its trip home would break into the island.
TEST_F(UnderwaterCompetitionTest, ARunThatEndsOnAnotherIslandClosesOnTheWayHome) {
  Start();
  Await(Dive->GetRoomUid());
  GainPearls(100);
  RunFor(Dive->RunEnd() - Session::Service::Get<ITimeService>()->CurrentTime() - 10min);
  TakeErrors();
  const auto [started, handler] = Await(LoadLocationCommand("location_1").Execute());
  ASSERT_TRUE(started);
  Await(handler->WaitCompletion());
  RunFor(11min);
  ASSERT_FALSE(LocationUtility::IsInTown());
  Player::ExpectNo("CompletedBubble");
  EXPECT_TRUE(Dive->IsStarted());
  EXPECT_EQ(Record()->EventState(), LocationState::Started);

  const auto [home, loading] = Await(LoadLocationCommand("town").Execute());
  ASSERT_TRUE(home);
  Await(loading->WaitCompletion());
  Player::Tap("CompletedBubble");
  Player::Expect("UnderwaterLeaderboardModel");
}

// The board's Play dives as every trip goes: the load is announced before the map is made, and the player lands.
TEST_F(UnderwaterCompetitionTest, TheBoardsPlayDivesAsEveryTripGoes) {
  Start();
  std::vector<LocationStateTransition> heard;
  const Subscription hearing =
      Message::Location::Transition::Subscribe([&heard](const Message::Location::Transition& transition) {
        if (transition.LocationUid == "underwater_1") heard.push_back(transition.TransitionType);
      });
  ASSERT_TRUE(OpenLeaderboard());
  Player::Tap("UnderwaterLeaderboardModel/Play");
  RunUntil([] { return LocationUtility::GetCurrentLocationUid() == "underwater_1"; });
  RunFor(2s);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), LocationStateTransition::Load);
  EXPECT_NE(std::ranges::find(heard, LocationStateTransition::Enter), heard.end());
}

TEST_F(UnderwaterCompetitionTest, ARoomThatCannotBeReadOpensTheBoardWithoutDiversAndTakesTheLoadingPopupAway) {
  Start();
  // A player who closes the loading popup before the room answers, by its veil or by Back, gets no leaderboard.
  const auto ui = Session::Service::TryGet<IUiService>();
  for (const bool byBack : {false, true}) {
    SCOPED_TRACE(byBack ? "Back" : "the veil");
    Game().Server().Fail({.What = ServerFault::Kind::Delay, .Path = "/location_competition/", .Duration = 20s});
    // As the board's button opens it, in answer to the player's tap.
    const auto open = [] {
      const Input::Answering tap;
      return ShowUnderwaterLeaderboardCommand().Execute();
    }();
    RunUntil([&ui] { return ui->ElementIsShown<LoadingPopupModel>(); });
    if (byBack)
      Player::Back();
    else
      Player::Tap("40,360");
    Player::ExpectNo("LoadingPopupModel");
    EXPECT_FALSE(Await(open));
    RunFor(25s);
    Player::ExpectNo("UnderwaterLeaderboardModel");
    Player::ExpectNo("ConfirmationPopupModel");
    Game().Server().ClearFaults();
  }

  // Unreadable, and read but empty: either way the board opens with its Play, and the dive is reached.
  for (const char* body : {"not a room", R"({"_id":0,"players":[]})"}) {
    SCOPED_TRACE(body);
    Game().Server().Fail({.What = ServerFault::Kind::Reply,
                          .Path = "/location_competition/",
                          .Count = ServerFault::Always,
                          .Body = body});
    EXPECT_TRUE(OpenLeaderboard());
    Player::ExpectNo("LoadingPopupModel");
    Player::Expect("UnderwaterLeaderboardModel/Play");
    Player::ExpectNo("UnderwaterLeaderboardLine");
    Player::Tap("UnderwaterLeaderboardModel/Close");
    Player::ExpectNo("UnderwaterLeaderboardModel");
    TakeErrors();
    Game().Server().ClearFaults();
  }
}

TEST_F(UnderwaterCompetitionTest, TheRewardPopupsAreMarkedByGoalAndPlace) {
  Start();
  Await(ShowUnderwaterPersonalRewardPopupCommand(0).Execute());
  const auto ui = Session::Service::TryGet<IUiService>();
  EXPECT_TRUE(ui->ElementIsShown<UnderwaterPersonalRewardPopupModel>(
      [](const auto& model) { return model->PopupUid == "underwater_top_gift_1" && model->RewardId == 0; }));
  Player::Tap("UnderwaterPersonalRewardPopupModel/Close");
  Player::ExpectNo("UnderwaterPersonalRewardPopupModel");
  Await(ShowUnderwaterPlaceRewardPopupCommand(3).Execute());
  RunFor(1s);
  EXPECT_TRUE(ui->ElementIsShown<UnderwaterPlaceRewardPopupModel>([](const auto& model) {
    return model->PopupUid == "underwater_top_avatar_3" && model->PlaceRewards.size() == 2;
  }));
  Player::Tap("UnderwaterPlaceRewardPopupModel/Close");

  // Out of range: a goal that does not exist, a place without a band.
  Await(ShowUnderwaterPersonalRewardPopupCommand(5).Execute());
  EXPECT_EQ(TakeErrors("Requested non-existent reward id"), 1);
  Await(ShowUnderwaterPlaceRewardPopupCommand(31).Execute());
  EXPECT_EQ(TakeErrors("ShowUnderwaterPlaceRewardPopupCommand Failed to get the list of awards"), 1);
  // The final popup of such a place closes what asked for it at once.
  bool hidden = false;
  Await(ShowUnderwaterCompletedPopupCommand(31, [&hidden] { hidden = true; }).Execute());
  EXPECT_TRUE(hidden);
  Player::ExpectNo("UnderwaterCompletedPopupModel");
}

TEST_F(UnderwaterCompetitionTest, AServerScoreBelowTheDevicesIsRepairedByTheTopFetch) {
  Start();
  Await(Dive->GetRoomUid());
  ASSERT_TRUE(Dive->IsInCompetition());
  // Pearls counted while the server missed them: the next top sends the device's count and shows it.
  Await(
      AddConsumablesCommand{.Consumables = {{Assets::Load<ItemConsumableConfig>("Consumables/i_underwater_pearl"), 45}},
                            .LocationUid = "underwater_1",
                            .Silent = true}
          .Execute());
  const auto top = Await(Dive->GetLeaderboardTop());
  ASSERT_TRUE(top && top->MyRow());
  EXPECT_EQ(top->MyRow()->Score(), 45);
  const auto again = Await(Dive->GetLeaderboardTop());
  ASSERT_TRUE(again && again->MyRow());
  EXPECT_EQ(again->MyRow()->Score(), 45);
}

// The board is read again whenever the pearls counted differ from the score it shows, even by a change that moves
// nothing: a shown 3 and a change from 5 to 5 read it, a change to what it shows does not.
TEST_F(UnderwaterCompetitionTest, AChangeToAScoreTheBoardDoesNotShowReadsTheBoard) {
  Start();
  Await(Dive->GetRoomUid());
  ASSERT_TRUE(Dive->IsInCompetition());
  GainPearls(3);
  ASSERT_EQ(Dive->ActiveLocationData()->Score(), 3);
  const auto pearl = Assets::Load<ItemConsumableConfig>("Consumables/i_underwater_pearl");
  Await(AddConsumablesCommand{.Consumables = {{pearl, 2}}, .LocationUid = "underwater_1", .Silent = true}.Execute());
  int reads = 0;
  const auto counting = Message::Underwater::UpdateTop::Subscribe([&](const auto&) { ++reads; });
  const auto change = [&](int previous, int current) {
    Message::Other::UpdateConsumables::Publish(
        std::vector{Message::Other::UpdateConsumables::Change{pearl, previous, current}}, ConsumableChangeReason{});
    RunFor(3s);
  };
  change(5, 5);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(Dive->ActiveLocationData()->Score(), 5);
  change(5, 5);
  EXPECT_EQ(reads, 1);
}

TEST_F(UnderwaterCompetitionTest, TheCloseRunsTheLastLeaderboardAndPaysThePlaceOnce) {
  Start();
  Await(Dive->GetRoomUid());
  GainPearls(100);
  // The bots of a new room have brought up nothing yet: the player leads.
  const int coins = Count("coin");
  const int diamonds = Count("diamond");
  const auto model = Record();
  ASSERT_TRUE(model);
  const auto close = Dive->CloseLocation();
  // The banner says that the dive is over; its tap opens the leaderboard's last run, from the surface.
  Player::Tap("CompletedBubble");
  Player::Expect("UnderwaterLeaderboardModel");
  CollectBox();
  // At the end of the run the final popup for the first place; its going pays the place, and the flag goes with it.
  Player::Expect("UnderwaterCompletedPopupModel");
  EXPECT_FALSE(model->EventCompetitionRewardTaken());
  // The place is paid together with the flag that it has been: a close cut short after it does not pay it again.
  std::optional<bool> takenWhenPaid;
  const auto paid = Message::Underwater::GiveFinalRewards::Subscribe(
      [&](const Message::Underwater::GiveFinalRewards&) { takenWhenPaid = model->EventCompetitionRewardTaken(); });
  Player::Tap("UnderwaterCompletedPopupModel/Ok");
  RunUntil([&] { return takenWhenPaid.has_value(); });
  EXPECT_TRUE(*takenWhenPaid);
  Await(close);
  RunFor(5s);
  EXPECT_EQ(Count("coin"), coins + 200 + 1000);
  EXPECT_EQ(Count("diamond"), diamonds + 40);
  EXPECT_EQ(model->CompetitionRoomUid(), 0);
  EXPECT_EQ(model->CompetitionUserUid(), "");
  EXPECT_EQ(model->EventState(), LocationState::Closed);
  EXPECT_EQ(ConsumableUtility::TryGetConsumableCount("i_underwater_pearl", "underwater_1"), 0);
  Await(Dive->CloseLocation());
  EXPECT_EQ(Count("coin"), coins + 200 + 1000);
}

// The last run counts up from the surface past the goals that an earlier opening paid: it neither pays them again nor
// takes the remembered score back to them, which a close cut short would then pay again.
TEST_F(UnderwaterCompetitionTest, TheLastRunPassesTheGoalsPaidBefore) {
  Start();
  Await(Dive->GetRoomUid());
  GainPearls(100);
  ASSERT_TRUE(OpenLeaderboard());
  CollectBox();
  RunFor(3s);
  Player::Tap("UnderwaterLeaderboardModel/Close");
  RunFor(1s);
  const auto model = Record();
  ASSERT_EQ(model->CompetitionLastSeenScore(), 100);
  int paid = 0;
  const auto payments = Message::Underwater::GivePersonalRewards::Subscribe(
      [&paid](const Message::Underwater::GivePersonalRewards&) { ++paid; });

  const auto close = Dive->CloseLocation();
  Player::Tap("CompletedBubble");
  Player::Expect("UnderwaterLeaderboardModel");
  int lowest = model->CompetitionLastSeenScore();
  const auto ui = Session::Service::TryGet<IUiService>();
  RunUntil([&] {
    lowest = std::min(lowest, model->CompetitionLastSeenScore());
    return ui->ElementIsShown<UnderwaterCompletedPopupModel>();
  });
  EXPECT_EQ(lowest, 100);
  EXPECT_EQ(paid, 0);
  Player::ExpectNo("GiveRewardsFromBoxPopupModel");
  Player::Tap("UnderwaterCompletedPopupModel/Ok");
  Await(close);
}

// A place's location item is given in the write of its goods and the competition's flag: the first state the server
// holds with the diamonds holds the bench and the flag too.
TEST_F(UnderwaterCompetitionTest, APlacesItemsAndDecorationReachTheServerWithItsFlagInOneWrite) {
  Start();
  const auto model = New<UnderwaterCompletedPopupModel>();
  model->Place = 1;
  model->Rewards = {{Assets::Load<ItemConsumableConfig>("Consumables/diamond"), 40},
                    {New<TemporaryConsumableConfig>("bench"), 1}};
  const Json before = Server().PlayerState();
  const int diamonds = before["consumables"].Get<int>("diamond", 0);
  const int benches = before["consumables"].Get<int>("bench", 0);
  const auto config = Await(TryLoadAssetCommand<IUnderwaterConfig>().Execute());
  ASSERT_TRUE(config);
  Await(ShowElementCommand(model, true, config->CompletedPopupReference()).Execute());
  Player::Tap("UnderwaterCompletedPopupModel/Ok");
  int frame = 0;
  for (; frame < 2000; ++frame) {
    Step();
    const Json state = Server().PlayerState();
    if (state["consumables"].Get<int>("diamond", 0) == diamonds) continue;
    EXPECT_EQ(state["consumables"].Get<int>("diamond", 0), diamonds + 40);
    EXPECT_EQ(state["consumables"].Get<int>("bench", 0), benches + 1);
    EXPECT_EQ(state["locations"]["underwater_1"]["competitionRewardTaken"], Json(true))
        << state["locations"]["underwater_1"].ToText();
    break;
  }
  EXPECT_LT(frame, 2000) << "the goods never reached the server";
}

// With the competition server down at the end, the close does not wait out the long retries of a running dive: the
// player is told, nothing is paid or marked, and the next start of the game pays it all.
TEST_F(UnderwaterCompetitionTest, AnEndWhileTheServerIsDownSaysSoAndPaysAfterTheRestart) {
  Start();
  Await(Dive->GetRoomUid());
  GainPearls(100);
  const int coins = Count("coin");
  Game().Server().Fail(
      {.What = ServerFault::Kind::Status500, .Path = "/location_competition/", .Count = ServerFault::Always});
  auto close = Dive->CloseLocation();
  RunFor(1min);
  ASSERT_TRUE(close.IsDone());
  EXPECT_EQ(TakeErrors("the room could not be read"), 1);
  Player::Expect("ConfirmDialogPopupModel");
  Player::Expect("\"its results cannot be fetched right now\"");
  Player::ExpectNo("CompletedBubble");
  EXPECT_FALSE(Record()->EventCompetitionRewardTaken());
  EXPECT_EQ(Record()->EventState(), LocationState::Started);
  EXPECT_EQ(ConsumableUtility::TryGetConsumableCount("i_underwater_pearl", "underwater_1"), 100);
  EXPECT_EQ(Count("coin"), coins);
  TakeErrors();

  Game().Server().ClearFaults();
  SaveAndRestart();
  RunFor(10s);
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  ASSERT_TRUE(provider);
  Dive = EventLocationsExtensions::GetLocation<IUnderwaterLocationModule>(*provider, {});
  ASSERT_TRUE(Dive && Dive->IsStarted());
  const auto model = Record();
  const auto again = Dive->CloseLocation();
  Player::Tap("CompletedBubble");
  CollectBox();
  Player::Tap("UnderwaterCompletedPopupModel/Ok");
  Await(again);
  RunFor(5s);
  EXPECT_EQ(Count("coin"), coins + 200 + 1000);
  EXPECT_EQ(model->EventState(), LocationState::Closed);
}

// A run that brought up no pearl ends with the character's words to the diver who sat in its room; a player who never
// did, as one who came too late to join, took no part and is told nothing of how it went. Either way it closes.
TEST_F(UnderwaterCompetitionTest, ARunWithoutPearlsEndsWithTheDialog) {
  Start();
  Await(Dive->GetRoomUid());
  ASSERT_TRUE(Dive->IsInCompetition());
  EXPECT_TRUE(ClosesWithTheDialog());
}

TEST_F(UnderwaterCompetitionTest, ARunThePlayerNeverJoinedEndsWithoutTheDialog) {
  Start();
  ASSERT_FALSE(Dive->IsInCompetition());
  EXPECT_FALSE(ClosesWithTheDialog());
}

}  // namespace
}  // namespace Tidewell
