#include <gtest/gtest.h>

#include "game/core/session/session.h"
#include "game/location/expedition/clouds/expedition_location_clouds_module.h"
#include "game/location/expedition/expedition_location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/location_tiles_module.h"
#include "tests/support/items_test.h"
#include "tools/pack_builder/content_files.h"

namespace Tidewell {
namespace {

// The town's list, with Misty Cove's map and the expedition map's logic in the town's place.
class ExpeditionMapTest : public ItemsTest {
protected:
  ExpeditionMapTest() { RunsEvents = true; }  // The server's events schedule runs.
  void StartOnTheCove() {
    const std::string path = "location/town/Process/Town.json";
    std::string process = ReadContentFolder("content").at(path);
    const std::string town = R"("$type": "TownLocationLogicProvider")";
    process.replace(process.find(town), town.size(), R"("$type": "ExpeditionLocationLogicProvider")");
    SetContent(path, process);
    SetContent("location/town/Locations/town.json", R"({ "$type": "LocationConfig", "_locationType": "Town",
      "_questsChainUid": "main", "_maps": [{ "_uid": "town", "_locationPrefabReference": "Expeditions/MistyCove",
        "_initialConfigReference": "Town/InitialItems", "_characterConfigReference": "Explorer/Character" }] })");
    SetLayout("");
    StartWithState("{}");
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

  // With nothing on the map, the way is open wherever no rock or sea stops it; the rocky tiles stay closed.
  const auto tiles = Logic()->LocationTilesModule();
  EXPECT_FALSE(tiles->GetTileByPosition({2, 8})->InClouds());
  EXPECT_FALSE(tiles->GetTileByPosition({2, 7})->InClouds());
  EXPECT_TRUE(tiles->GetTileByPosition({3, 2})->IsOpened() == false);
  const auto clouds = As<ExpeditionLocationCloudsModule>(Logic()->LocationCloudsModule());
  ASSERT_TRUE(clouds);
  // No cloud lies on an open tile.
  for (const auto& tile : tiles->LocationTiles())
    if (!tile->InClouds()) EXPECT_TRUE(clouds->CloudsOn(tile).empty()) << tile->Column() << "," << tile->Row();
}

}  // namespace
}  // namespace Tidewell
