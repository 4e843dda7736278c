#include <gtest/gtest.h>

#include <set>

#include "game/core/session/session.h"
#include "game/expeditions/clouds/expedition_location_clouds_module.h"
#include "game/expeditions/expedition_location_logic_provider.h"
#include "game/expeditions/items/expedition_destroyable_state.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/tiles/location_tiles_module.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "tests/support/items_test.h"

namespace Tidewell {
namespace {

// A player of level 6 who has sailed to Misty Cove.
class ExpeditionMapTest : public ItemsTest {
protected:
  void StartOnTheCove() {
    StartWithState(R"({ "consumables": { "level": 6, "energy": 200 }, "persistentData": {
      "expeditions_available": "true" }, "quests": { "closed": ["sow_wheat", "wait_wheat", "harvest_wheat",
      "build_feed_mill", "feed_hens", "cook_dish", "fill_order"], "lastClosed": "fill_order" } })");
    const auto [started, handler] = Await(LoadLocationCommand("location_1").Execute());
    ASSERT_TRUE(started);
    Await(handler->WaitCompletion());
    RunUntil([] { return Logic() && !Logic()->RouteTiles().empty(); });
  }

  static Ref<ExpeditionLocationLogicProvider> Logic() {
    return As<ExpeditionLocationLogicProvider>(LocationUtility::GetCurrentLocationLogic());
  }
};

TEST_F(ExpeditionMapTest, TheRouteRunsFromTheLandingAndTakesTheHigherColumnAtItsFork) {
  StartOnTheCove();
  std::vector<Vector2Int> route;
  for (const auto& tile : Logic()->RouteTiles()) route.push_back(tile->Position());
  // The branch at (4, 5) towards the lower column is left aside.
  const std::vector<Vector2Int> expected = {{2, 8}, {3, 8}, {4, 8}, {4, 7}, {4, 6}, {4, 5}, {5, 5},  {6, 5},
                                            {6, 4}, {6, 3}, {7, 3}, {8, 3}, {8, 2}, {9, 2}, {10, 2}, {10, 1}};
  EXPECT_EQ(route, expected);

  // The landing and the ring of tiles round it are in the open, the chest and the first tuft among them, and nothing
  // further: every tile of land holds something. The rocky tiles never carry the way.
  const auto tiles = Logic()->LocationTilesModule();
  EXPECT_FALSE(tiles->GetTileByPosition({2, 8})->InClouds());
  EXPECT_FALSE(tiles->GetTileByPosition({2, 7})->InClouds());
  EXPECT_FALSE(tiles->GetTileByPosition({3, 8})->InClouds());
  EXPECT_TRUE(tiles->GetTileByPosition({4, 8})->InClouds());
  EXPECT_TRUE(tiles->GetTileByPosition({2, 6})->InClouds());
  EXPECT_TRUE(tiles->GetTileByPosition({3, 2})->IsOpened() == false);
  const auto clouds = As<ExpeditionLocationCloudsModule>(Logic()->LocationCloudsModule());
  ASSERT_TRUE(clouds);
  // No cloud lies on an open tile.
  for (const auto& tile : tiles->LocationTiles())
    if (!tile->InClouds()) EXPECT_TRUE(clouds->CloudsOn(tile).empty()) << tile->Column() << "," << tile->Row();
}

// Every tile of land holds something, so the fog lifts a tile at a time; the way to the gate costs what a newcomer pays
// in two or three visits, and the whole cove what a day of play brings.
TEST_F(ExpeditionMapTest, EveryTileOfLandHoldsSomethingAndTheEnergyIsAsPlanned) {
  StartOnTheCove();
  const auto tiles = Logic()->LocationTilesModule();
  const auto cost = [](const Ref<ILocationItem>& item) -> uint32_t {
    const auto config = As<LocationItemConfig>(item->Config());
    const auto obstacles = config ? config->GetStateConfigs<ExpeditionDestroyableStateConfig>()
                                  : std::vector<Ref<ExpeditionDestroyableStateConfig>>{};
    return obstacles.empty() ? 0 : obstacles.front()->GetConsumableInfo().Count;
  };

  for (const auto& tile : tiles->LocationTiles()) {
    const bool land = !tile->IsLocked() && !HasAnyFlag(tile->Flags(), LocationTileFlags::MultipleSidesOpenable |
                                                                          LocationTileFlags::StartTile);
    if (land) EXPECT_FALSE(tile->LocationItems().empty()) << tile->Column() << "," << tile->Row();
  }
  uint32_t whole = 0;
  for (const auto& item : Items()->GetLocationItems()) whole += cost(item);
  // An item across two tiles of the way counts once.
  std::set<const ILocationItem*> onTheWay;
  uint32_t way = 0;
  for (const auto& tile : Logic()->RouteTiles())
    for (const auto& item : tile->LocationItems())
      if (onTheWay.insert(item.Get()).second) way += cost(item);
  EXPECT_GE(way, 330u);
  EXPECT_LE(way, 400u);
  EXPECT_GE(whole, 850u);
  EXPECT_LE(whole, 950u);
}

// A quest of the cove claimed just before the player sails home is stored as closed, so it cannot be claimed again on
// the next visit.
TEST_F(ExpeditionMapTest, AQuestClaimedJustBeforeLeavingStaysClosed) {
  StartOnTheCove();
  const std::string uid = "quest:location_1_dynamite_tutorial_2";
  const auto quests = Session::Service::Get<IQuestsService>();
  quests->ForceCompleteQuest(uid);
  Step(2);
  const auto quest = QuestServiceExtensions::TryGetQuest(*quests, uid);
  ASSERT_TRUE(quest);
  ASSERT_EQ(quest->CurrentState(), QuestState::Completed);
  Await(quest->Close());
  Await(quest->ClaimRewards());
  const auto [started, handler] = Await(LoadLocationCommand("town").Execute());
  ASSERT_TRUE(started);
  Await(handler->WaitCompletion());
  RunFor(10s);
  EXPECT_EQ(SavedState()["locations"]["location_1"]["quests"][uid]["state"], Json("closed"));
}

}  // namespace
}  // namespace Tidewell
