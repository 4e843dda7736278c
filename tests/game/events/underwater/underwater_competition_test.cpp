#include "game/events/underwater/competition/underwater_competition.h"

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/events/locations/competition/location_event_top.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/profile/locations/location_model.h"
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
                  "lastClosed": "feed_hens" } })");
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

TEST_F(UnderwaterCompetitionTest, TheLeaderboardJoinsTheRoomCountsThePearlsAndPaysEachGoalOnce) {
  Start();
  // The first opening seats the player among the bots and keeps the room.
  Await(Dive->ShowLeaderboard(nullptr));
  Player::Expect("UnderwaterLeaderboardModel");
  ASSERT_TRUE(Dive->IsInCompetition());
  EXPECT_EQ(Dive->PlayersCount(), UnderwaterLocationModule::MAX_PLAYERS_IN_ROOM);
  Player::Tap("UnderwaterLeaderboardModel/Close");
  RunFor(1s);

  // Pearls move the player in the room; the goals of 50 and 150 pay once when the leaderboard opens.
  GainPearls(160);
  const int coins = Count("coin");
  const int diamonds = Count("diamond");
  Await(Dive->ShowLeaderboard(nullptr));
  EXPECT_EQ(Dive->ActiveLocationData()->Score(), 160);
  EXPECT_GE(Dive->ActiveLocationData()->Position(), 1);
  EXPECT_EQ(Count("coin"), coins + 200);
  EXPECT_EQ(Count("diamond"), diamonds + 5);
  Player::Tap("UnderwaterLeaderboardModel/Close");
  RunFor(1s);
  Await(Dive->ShowLeaderboard(nullptr));
  EXPECT_EQ(Count("coin"), coins + 200);
  EXPECT_EQ(Count("diamond"), diamonds + 5);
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

TEST_F(UnderwaterCompetitionTest, TheCloseFetchesThePlacePaysItOnceAndLeavesTheRoom) {
  Start();
  Await(Dive->GetRoomUid());
  GainPearls(100);
  // The bots of a new room have brought up nothing yet: the player leads.
  const int coins = Count("coin");
  const int diamonds = Count("diamond");
  const auto model = As<UnderwaterLocationModule>(Dive)->LocationModel();
  ASSERT_TRUE(model);
  Await(Dive->CloseLocation());
  RunFor(5s);
  // The goal of 50 and the first place.
  EXPECT_EQ(Count("coin"), coins + 200 + 1000);
  EXPECT_EQ(Count("diamond"), diamonds + 40);
  EXPECT_EQ(model->CompetitionRoomUid(), 0);
  EXPECT_EQ(model->EventState(), LocationState::Closed);
  Await(Dive->CloseLocation());
  EXPECT_EQ(Count("coin"), coins + 200 + 1000);
}

}  // namespace
}  // namespace Tidewell
