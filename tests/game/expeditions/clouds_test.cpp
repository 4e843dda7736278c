#include <gtest/gtest.h>

#include <map>

#include "engine/assets/assets.h"
#include "game/expeditions/clouds/clouds_config.h"
#include "game/expeditions/clouds/expedition_location_clouds_module.h"
#include "game/expeditions/clouds/location_cloud.h"
#include "tests/game/expeditions/fog_map.h"
#include "tests/support/engine_test.h"

namespace Tidewell::Testing {
namespace {

struct CellLess {
  bool operator()(Vector2Int a, Vector2Int b) const { return std::pair(a.X, a.Y) < std::pair(b.X, b.Y); }
};

class CloudsTest : public EngineTest {
protected:
  CloudsTest() {
    AddAsset("Clouds/View.json", R"({ "name": "Cloud" })");
    AddAsset("Features/ICloudsConfig.json", R"({ "$type": "CloudsConfig", "_clouds": [
      { "_cloudType": "Cloud8x8", "_dimensions": [8, 8], "_viewPrefab": "Clouds/View" },
      { "_cloudType": "Cloud4x4", "_dimensions": [4, 4], "_viewPrefab": "Clouds/View" },
      { "_cloudType": "Cloud2x2", "_dimensions": [2, 2], "_viewPrefab": "Clouds/View" },
      { "_cloudType": "Cloud4x4Small", "_dimensions": [4, 4], "_viewPrefab": "Clouds/View" },
      { "_cloudType": "Cloud2x2Small", "_dimensions": [2, 2], "_viewPrefab": "Clouds/View" },
      { "_cloudType": "Cloud1x1", "_dimensions": [1, 1], "_viewPrefab": "Clouds/View" }] })");
  }

  void Make(int columns, int rows) {
    map = New<FogMap>(columns, rows);
    logic = New<FogLogic>(map);
    clouds = New<ExpeditionLocationCloudsModule>(Assets::Load<CloudsConfig>("Features/ICloudsConfig"), logic);
  }

  // Every cell of the tile: the kind of cloud over it, or none.
  std::map<Vector2Int, std::optional<CloudType>, CellLess> Cover(Vector2Int tilePosition) const {
    std::map<Vector2Int, std::optional<CloudType>, CellLess> cover;
    for (const Vector2Int cell : map->Tile(tilePosition)->LocationItemTiles()) {
      const auto cloud = clouds->CloudAt(cell);
      cover[cell] = cloud ? std::optional(cloud->CloudItem()->GetCloudType()) : std::nullopt;
    }
    return cover;
  }

  int Uncovered(Vector2Int tilePosition) const {
    return static_cast<int>(std::ranges::count_if(Cover(tilePosition), [](auto& entry) { return !entry.second; }));
  }

  // No two live clouds share a cell, and each cloud's cells point back at it.
  void ExpectNoOverlap() const {
    std::map<Vector2Int, int, CellLess> owners;
    for (const auto& cloud : clouds->Clouds()) {
      const Vector2Int size = cloud->Dimensions();
      for (int dx = 0; dx < size.X; ++dx)
        for (int dy = 0; dy < size.Y; ++dy) {
          const Vector2Int cell = cloud->Position() + Vector2Int{dx, dy};
          EXPECT_EQ(++owners[cell], 1) << cell.X << "," << cell.Y;
          EXPECT_EQ(clouds->CloudAt(cell), cloud);
        }
    }
  }

  Ref<FogMap> map;
  Ref<FogLogic> logic;
  Ref<ExpeditionLocationCloudsModule> clouds;
};

// Large clouds go down at random anchors, so a cell may stay between them; their pictures reach past their blocks.
TEST_F(CloudsTest, AFoggedMapIsCoveredByLargeCloudsWithoutOverlap) {
  for (int run = 0; run < 20; ++run) {
    Make(3, 3);
    clouds->GenerateClouds();
    ExpectNoOverlap();
    int uncovered = 0;
    for (int column = 0; column < 3; ++column)
      for (int row = 0; row < 3; ++row) {
        uncovered += Uncovered({column, row});
        // With nothing open anywhere, only the large kinds are used.
        for (const auto& [cell, type] : Cover({column, row}))
          if (type)
            EXPECT_TRUE(type == CloudType::Cloud8x8 || type == CloudType::Cloud4x4 || type == CloudType::Cloud2x2);
      }
    EXPECT_LE(uncovered, 144 / 2);
    for (const auto& cloud : clouds->Clouds()) ASSERT_TRUE(cloud->View());
  }
}

TEST_F(CloudsTest, TheEdgeNextToOpenGroundIsLeftClearAndTheRestTakesSmallClouds) {
  struct Case {
    std::string Name;
    Vector2Int Open;  // The neighbour of tile (1, 1) that is out of the fog.
    std::vector<Vector2Int> Clear;
  };
  const std::vector<Case> cases = {
      {"up", {1, 0}, {{4, 4}, {5, 4}, {6, 4}, {7, 4}}},
      {"left", {0, 1}, {{4, 4}, {4, 5}, {4, 6}, {4, 7}}},
      {"up-right corner", {2, 0}, {{7, 4}}},
      {"down-left corner", {0, 2}, {{4, 7}}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Name);
    Make(3, 3);
    map->Tile(test.Open)->Uncover();
    clouds->GenerateClouds();
    ExpectNoOverlap();
    for (const auto& [cell, type] : Cover({1, 1})) {
      const bool clear = std::ranges::find(test.Clear, cell) != test.Clear.end();
      EXPECT_EQ(!type, clear) << cell.X << "," << cell.Y;
      if (type)
        EXPECT_TRUE(type == CloudType::Cloud4x4Small || type == CloudType::Cloud2x2Small ||
                    type == CloudType::Cloud1x1);
    }
    EXPECT_EQ(Uncovered(test.Open), 16);
  }
}

TEST_F(CloudsTest, CellsUnderAVisibleItemStayClear) {
  Make(3, 3);
  map->Tile(1, 0)->Uncover();
  // A long log from the open tile reaches one cell into the fogged one below it.
  map->Place(1, {5, 3}, {1, 2});
  clouds->GenerateClouds();
  EXPECT_FALSE(clouds->CloudAt({5, 4}));
  EXPECT_TRUE(clouds->CloudAt({6, 5}));
}

TEST_F(CloudsTest, RegeneratingAroundStandingCloudsNeverOverlapsThem) {
  Make(4, 4);
  clouds->GenerateClouds();
  const auto before = clouds->Clouds().size();
  // Take the clouds of one tile away, and fill that gap alone.
  for (const auto& cloud : clouds->CloudsOn(map->Tile(1, 1))) clouds->ReleaseCloud(cloud);
  EXPECT_LT(clouds->Clouds().size(), before);
  clouds->GenerateClouds({clouds->GetTileInfo(map->Tile(1, 1))});
  ExpectNoOverlap();
  EXPECT_LE(Uncovered({1, 1}), 8);
}

TEST_F(CloudsTest, FromTheLandingTheRingAroundTheOpenAreaLeavesTheFog) {
  Make(5, 5);
  const auto start = map->Tile(2, 2);
  start->AddFlag(LocationTileFlags::StartTile);
  map->FillWithRocks({});
  clouds->GenerateClouds();

  const auto updated = clouds->UncoverTiles(start);
  for (int column = 0; column < 5; ++column)
    for (int row = 0; row < 5; ++row) {
      const bool ring = std::abs(column - 2) + std::abs(row - 2) <= 1;
      EXPECT_EQ(map->Tile(column, row)->InClouds(), !ring) << column << "," << row;
    }
  // The clouds over the ring went, but for the cells under its rocks the tiles show bare.
  EXPECT_EQ(Uncovered({2, 1}), 16);
  // The neighbours of what changed are refreshed too.
  EXPECT_NE(std::ranges::find(updated, map->Tile(2, 0)), updated.end());
  ExpectNoOverlap();

  // Clearing the rock above opens that tile, and the next call reaches one ring further.
  map->ClearRock({2, 1});
  clouds->UncoverTiles(start);
  for (const Vector2Int tile : {Vector2Int{2, 0}, {1, 1}, {3, 1}}) EXPECT_FALSE(map->Tile(tile)->InClouds());
  EXPECT_TRUE(map->Tile(1, 0)->InClouds());
  ExpectNoOverlap();
}

TEST_F(CloudsTest, AutoUncoverRegionsOpenWholeAndStopAtTheirEdge) {
  Make(6, 3);
  // A strip of beach two tiles from the landing, and a plain tile beyond it.
  for (int column = 2; column <= 4; ++column) map->SetAutoUncover({column, 1});
  const auto start = map->Tile(0, 1);
  start->AddFlag(LocationTileFlags::StartTile);
  map->FillWithRocks({{0, 1}});
  clouds->GenerateClouds();
  clouds->UncoverTiles(start);
  EXPECT_FALSE(map->Tile(1, 1)->InClouds());
  EXPECT_TRUE(map->Tile(2, 1)->InClouds());

  map->ClearRock({1, 1});
  clouds->UncoverTiles(start);
  for (int column = 2; column <= 4; ++column) EXPECT_FALSE(map->Tile(column, 1)->InClouds()) << column;
  EXPECT_TRUE(map->Tile(5, 1)->InClouds());
  // From the strip the fog does not spread into a plain neighbour.
  EXPECT_TRUE(map->Tile(3, 0)->InClouds());
}

TEST_F(CloudsTest, ASignpostAloneOnItsTileOpensItEvenWhereSpreadingMayNot) {
  Make(4, 3);
  map->SetAutoUncover({1, 1});
  const auto start = map->Tile(1, 1);
  start->AddFlag(LocationTileFlags::StartTile);
  map->FillWithRocks({{1, 1}, {2, 1}});
  // The landing is AutoUncover, so it spreads into no plain neighbour, but a lone signpost opens its own tile.
  map->Place(1, {9, 5}, {1, 1}, LocationItemLogicFlags::UncoverCloudsIfAlone);
  clouds->GenerateClouds();
  clouds->UncoverTiles(start);
  EXPECT_TRUE(map->Tile(2, 1)->AutoUncoverIfAlone());
  EXPECT_FALSE(map->Tile(2, 1)->InClouds());
  EXPECT_TRUE(map->Tile(0, 1)->InClouds());
}

TEST_F(CloudsTest, TheOverhangOfARingItemIsTakenInButAMixedTileIsNot) {
  Make(3, 4);
  const auto start = map->Tile(0, 1);
  start->AddFlag(LocationTileFlags::StartTile);
  map->FillWithRocks({{0, 1}, {1, 1}, {2, 1}, {0, 2}, {0, 3}});
  // A fallen palm on the ring tile to the right reaches over into the next tile, which holds nothing else.
  map->Place(1, {6, 5}, {3, 1});
  // One on the ring tile below reaches into a tile that also holds a bush of its own.
  map->Place(2, {1, 11}, {1, 2});
  map->Place(3, {2, 14}, {1, 1});
  clouds->GenerateClouds();
  clouds->UncoverTiles(start);
  EXPECT_FALSE(map->Tile(1, 1)->InClouds());
  EXPECT_FALSE(map->Tile(2, 1)->InClouds());
  EXPECT_FALSE(map->Tile(0, 2)->InClouds());
  EXPECT_TRUE(map->Tile(0, 3)->InClouds());
}

// A fingerprint of what the fog holds: every live cloud, its kind and anchor, in order, and the tiles that an
// uncovering answered.
struct Fingerprint {
  void Mix(int value) {
    for (int shift = 0; shift < 32; shift += 8) {
      Value ^= static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift);
      Value *= 1099511628211ull;
    }
  }
  void MixClouds(const ExpeditionLocationCloudsModule& clouds) {
    Mix(static_cast<int>(clouds.Clouds().size()));
    for (const auto& cloud : clouds.Clouds()) {
      Mix(static_cast<int>(cloud->CloudItem()->GetCloudType()));
      Mix(cloud->Position().X);
      Mix(cloud->Position().Y);
    }
  }
  void MixTiles(const std::vector<Ref<ILocationTile>>& tiles) {
    for (const auto& tile : tiles) Mix(tile->Column() * 1000 + tile->Row());
  }

  uint64_t Value = 14695981039346656037ull;
};

// The fog is laid from the module's own seeded numbers: with the engine's seed fixed, the same map gets the same
// clouds in the same order, through a first cover and two uncoverings, and the tiles that changed come back in the
// same order too. The figures are those of the layout as it was first written; a change to them moves every player's
// fog.
TEST_F(CloudsTest, TheSameSeedLaysTheSameFog) {
  Make(12, 10);
  const auto start = map->Tile(2, 5);
  start->AddFlag(LocationTileFlags::StartTile);
  map->FillWithRocks({{2, 5}, {3, 5}, {4, 5}, {2, 4}});
  map->Place(1, {22, 17}, {3, 1});
  map->SetAutoUncover({6, 5});
  map->SetAutoUncover({7, 5});

  Fingerprint fingerprint;
  clouds->GenerateClouds();
  fingerprint.MixClouds(*clouds);
  fingerprint.MixTiles(clouds->UncoverTiles(start));
  fingerprint.MixClouds(*clouds);
  map->ClearRock({5, 5});
  fingerprint.MixTiles(clouds->UncoverTiles(start));
  fingerprint.MixClouds(*clouds);
  ExpectNoOverlap();
  EXPECT_EQ(fingerprint.Value, 7401475878278540659u);
}

// A map large enough that its tens of thousands of candidate cells are shuffled in many parts, with open ground and
// items along which the edge takes small clouds: covered whole, then again after the first uncovering.
TEST_F(CloudsTest, TheSameSeedLaysTheSameFogOverALargeMap) {
  Make(64, 48);
  std::vector<Vector2Int> open;
  for (int column = 0; column < 20; ++column)
    for (int row = 0; row < 48; ++row) open.push_back({column, row});
  map->FillWithRocks(open);
  for (const Vector2Int tile : open) map->Tile(tile)->SetInClouds(false);
  map->Place(1, {79, 30}, {2, 3});
  map->Place(2, {120, 101}, {3, 3});
  const auto start = map->Tile(0, 0);
  start->AddFlag(LocationTileFlags::StartTile);

  Fingerprint fingerprint;
  clouds->GenerateClouds();
  fingerprint.MixClouds(*clouds);
  map->ClearRock({20, 24});
  fingerprint.MixTiles(clouds->UncoverTiles(start));
  fingerprint.MixClouds(*clouds);
  ExpectNoOverlap();
  EXPECT_EQ(fingerprint.Value, 462492050141602650u);
}

}  // namespace
}  // namespace Tidewell::Testing
