#include <gtest/gtest.h>

#include "game/core/session/session.h"
#include "game/location/expedition/clouds/expedition_location_clouds_module.h"
#include "game/location/expedition/expedition_location_logic_provider.h"
#include "game/events/locations/i_location_loading_handler.h"
#include "game/location/lifecycle/location_loading_commands.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/location_tiles_module.h"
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

}  // namespace
}  // namespace Tidewell
