/*
 * Checks how items that appear by themselves fill the map: how many come over time, including
 * while the game is closed, where they may stand, and from which level each group starts. The
 * first two tests write their own provider content through the fixture before the game starts,
 * then count weeds on the map; the last one reads the game's own provider and compares its groups
 * level by level.
 */
#include <algorithm>
#include <set>

#include "game/location/grid/location_grid.h"
#include "game/location_items/auto_items/auto_items_config.h"
#include "game/location_items/auto_items/auto_items_provider.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/services/content/commands/asset_references.h"
#include "tests/support/items_test.h"

namespace Tidewell {
namespace {

class AutoItemsTest : public ItemsTest {
protected:
  // Content has to be set before StartGame. The two seconds afterwards let the first batch arrive,
  // so callers can count weeds at once.
  void StartWithWeeds(int maxObjects, const std::string& mask) {
    AddPlainItem("weed");
    SetContent(
        "location_items/beach/Providers/AutoItems.json",
        R"({ "$type": "AutoItemsProvider", "_releaseTrigger": "town", "_levelItemConfigs": [{ "_level": 7, "_items": [
      { "_autoItemType": "weeds", "_delay": 600, "_autoItems": ["LocationItems/weed"], "_cellMask": ")" +
            mask + R"(", "_maxObjects": )" + std::to_string(maxObjects) + " }] }] }");
    StartGame();
    RunFor(2s);
  }

  static LocationItems Weeds() { return Items()->TryGetLocationItems("weed"); }
};

TEST_F(AutoItemsTest, OneComesForEachWholeDelayAlsoWhileTheGameIsClosed) {
  StartWithWeeds(5, "Grass");
  ASSERT_EQ(Weeds().size(), 5u);
  Await(RemoveLocationItemCommand{Town(), {Weeds()[0], Weeds()[1], Weeds()[2], Weeds()[3]}}.Execute());
  // One weed is left of five, and 25 minutes hold two whole delays of 600 seconds, so 1 + 2 = 3
  // are expected.
  SaveAndRestart(25min);
  RunFor(2s);
  EXPECT_EQ(Weeds().size(), 3u);

  // The five minutes that were left over do not count.
  SaveAndRestart(6min);
  RunFor(2s);
  EXPECT_EQ(Weeds().size(), 3u);
}

TEST_F(AutoItemsTest, ABatchNeverPutsTwoOnOneCellNorMoreThanThereIsRoomFor) {
  StartWithWeeds(5000, "Specific");
  std::set<std::pair<int, int>> cells;
  for (const auto& weed : Weeds()) cells.emplace(weed->Model()->AxialPosition().X, weed->Model()->AxialPosition().Y);
  EXPECT_GT(cells.size(), 20u);
  // The set folds equal positions together, so equal sizes mean that no two weeds share a cell.
  EXPECT_EQ(cells.size(), Weeds().size());
  // Every beach cell that nothing else stands on, such as the pier.
  const auto grid = Placement::Grid();
  const auto beach = grid->GetAxialPositions(TownLocationCellMask::Specific);
  // Cells under a weed are counted through the set, because an item standing there may itself have
  // marked the cell as taken.
  const auto free = std::ranges::count_if(beach, [&](Vector2Int cell) {
    return cells.contains({cell.X, cell.Y}) || !grid->HasCellMask(cell, TownLocationCellMask::LocationItem);
  });
  EXPECT_EQ(cells.size(), static_cast<size_t>(free));
}

// The beach's own content: the tide brings things from level 2, a sea chest only from level 4.
TEST_F(AutoItemsTest, TheBeachBringsItsSeaChestOnlyFromLevelFour) {
  StartGame();
  const auto provider = Await(Load<AutoItemsProvider>(AssetReference::FromAddress("Providers/AutoItems")));
  ASSERT_TRUE(provider);
  const auto groupsOf = [&](int level) {
    std::string names;
    for (const LevelAutoItems& group : provider->GetItemsConfigForLevel(level)->Items())
      names += group.AutoItemType() + " ";
    return names;
  };
  EXPECT_EQ(groupsOf(1), "");
  EXPECT_EQ(groupsOf(2), "flotsam ");
  // A group once reached stays at later levels: 3 answers as 2 does, and 9 as 4 does.
  EXPECT_EQ(groupsOf(3), "flotsam ");
  EXPECT_EQ(groupsOf(4), "flotsam sea_chest ");
  EXPECT_EQ(groupsOf(9), "flotsam sea_chest ");
}

}  // namespace

}  // namespace Tidewell
