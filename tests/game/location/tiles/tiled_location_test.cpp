#include <gtest/gtest.h>

#include <set>

#include "game/core/messages/input_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/clouds_messages.h"
#include "game/location/tiles/location_character.h"
#include "game/location/tiles/location_character_view.h"
#include "game/location/tiles/tiled_location_logic_provider.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item_messages.h"
#include "tests/support/items_test.h"
#include "tools/pack_builder/content_files.h"

namespace Tidewell {

// Fog that never lifts by itself: what shows is what the tiles' own states say.
class StillClouds final : public ILocationCloudsModule {
public:
  Task<> Initialize() override { return {}; }
  void Release() override {}
  void GenerateClouds() override { ++Generated; }
  ILocationTile::Tiles UncoverTiles(const Ref<ILocationTile>&) override { return {}; }

  int Generated = 0;
};

// The town, laid out as a tiled map of four by four tiles of four by four cells:
//   S o c c      S the start, o open, c under clouds, L locked sea
//   o o c c
//   c c c c
//   c c c L
class TestTiledLogic final : public TiledLocationLogicProvider {
protected:
  Task<> OnRun() override {
    const auto tiles = Session::Service::Get<ILocationService>()->Location()->GetLocationGrid(LocationGridType::Tiles);
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 4; ++y) {
        if (x == 3 && y == 3) {
          tiles->AddCellMask({x, y}, LocationCellMask::Locked);
          continue;
        }
        tiles->AddCellMask({x, y}, LocationCellMask::Map);
        if (x > 1 || y > 1) tiles->AddCellMask({x, y}, LocationCellMask::Clouds);
      }
    tiles->AddCellMask({0, 0}, LocationCellMask::StartPos);
    co_await TiledLocationLogicProvider::OnRun();
  }

  Task<> OnInitializeCloudsModule() override {
    _locationCloudsModule = New<StillClouds>();
    return {};
  }

  STORED(TestTiledLogic, TiledLocationLogicProvider);
};
REGISTER_STORED(TestTiledLogic);

namespace {

class TiledLocationTest : public ItemsTest {
protected:
  TiledLocationTest() { RunsEvents = true; }  // The server's events schedule runs.
  void StartTiled(const std::string& layout, const std::string& state = "{}") {
    const std::string path = "location/town/Process/Town.json";
    std::string process = ReadContentFolder("content").at(path);
    process = WithTownLogic(process, R"("$type": "TestTiledLogic")");
    SetContent(path, process);
    SetContent("location/town/Town/Map.json", R"({ "name": "Map",
      "components": [{ "$type": "TownLocation", "_bounds": [-10, -10, 20, 12], "_origin": [0, -4] }],
      "children": [
        { "name": "Grid", "components": [{ "$type": "Grid", "_cellLayout": "Isometric", "_cellSize": [1, 0.5] },
                                         { "$type": "TownLocationGrid" }] },
        { "name": "Tiles", "components": [{ "$type": "Grid", "_cellLayout": "Isometric", "_cellSize": [4, 2] },
                                          { "$type": "TownLocationGrid", "_locationGridType": "Tiles" }] } ] })");
    SetContent("location/town/Locations/town.json", R"({ "$type": "LocationConfig", "_locationType": "Town",
      "_questsChainUid": "main", "_maps": [{ "_uid": "town", "_locationPrefabReference": "Town/Map",
        "_initialConfigReference": "Town/InitialItems", "_characterConfigReference": "Explorer/Character" }] })");
    for (const char* uid : {"rock", "deep", "open", "wide"})
      AddPlainItem(uid, uid == std::string("wide") ? Vector2Int{2, 1} : Vector2Int{1, 1});
    SetLayout(layout);
    StartWithState(state);
    RunUntil([] { return Logic() && Logic()->CharacterModule(); });
    RunFor(1s);
  }

  static Ref<TiledLocationLogicProvider> Logic() {
    return As<TiledLocationLogicProvider>(LocationUtility::GetCurrentLocationLogic());
  }
  static Ref<LocationTilesModule> Tiles() { return As<LocationTilesModule>(Logic()->LocationTilesModule()); }
  static Ref<ILocationCharacterModule> Character() { return Logic()->CharacterModule(); }

  static void TapGround(Vector2Int cell) {
    const auto target = New<WorldClickTarget>(Logic()->GetWorldPosition(cell));
    Message::Input::Click::Publish(target, false);
  }

  static constexpr char Layout[] = R"(
    { "Uid": "rock", "ItemId": 901, "Column": 9, "Row": 1, "State": "idle" },
    { "Uid": "deep", "ItemId": 902, "Column": 9, "Row": 9, "State": "idle" },
    { "Uid": "open", "ItemId": 903, "Column": 5, "Row": 5, "State": "idle" },
    { "Uid": "wide", "ItemId": 904, "Column": 7, "Row": 2, "State": "idle" })";
};

TEST_F(TiledLocationTest, LaysTheMapOnTilesAndDrawsItemsAsTheFogAllows) {
  StartTiled(Layout);
  const auto tiles = Tiles();
  EXPECT_EQ(tiles->TileDimension(), (Vector2Int{4, 4}));
  EXPECT_EQ(tiles->LocationTiles().size(), 16u);
  EXPECT_TRUE(tiles->GetTileByPosition({0, 0})->HasFlag(LocationTileFlags::StartTile));
  EXPECT_TRUE(tiles->GetTileByPosition({3, 3})->IsLocked());
  EXPECT_FALSE(tiles->IsWalkable({13, 13}));

  // Open, beside the open tiles, deep in the fog; an item over an open and a covered tile shows.
  EXPECT_FLOAT_EQ(Items()->GetLocationItem(903)->VisibleAlpha(), 1);
  EXPECT_FLOAT_EQ(Items()->GetLocationItem(901)->VisibleAlpha(), 0.3f);
  EXPECT_FLOAT_EQ(Items()->GetLocationItem(902)->VisibleAlpha(), 0);
  EXPECT_FLOAT_EQ(Items()->GetLocationItem(904)->VisibleAlpha(), 1);

  ILocationTile::Tiles wide;
  ASSERT_TRUE(tiles->TryGetTiles(Items()->GetLocationItem(904), wide));
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0]->LinkedTiles(), ILocationTile::Tiles{wide[1]});
  EXPECT_EQ(wide[1]->LinkedTiles(), ILocationTile::Tiles{wide[0]});

  // Switching the clouds off shows everything, and on again hides it.
  Message::Clouds::Uncover::Publish();
  EXPECT_FLOAT_EQ(Items()->GetLocationItem(902)->VisibleAlpha(), 1);
  Message::Clouds::Cover::Publish();
  EXPECT_FLOAT_EQ(Items()->GetLocationItem(902)->VisibleAlpha(), 0);

  // A tile's side neighbour with its clouds off shows a covered tile's items in full.
  tiles->GetTileByPosition({2, 1})->AddFlag(LocationTileFlags::CloudsDisabled);
  Logic()->UpdateVisibility({Items()->GetLocationItem(902)});
  EXPECT_FLOAT_EQ(Items()->GetLocationItem(902)->VisibleAlpha(), 1);
}

TEST_F(TiledLocationTest, TheExplorerStartsInTheMiddleOfTheStartTileAndWalksWhereTheGroundIsTapped) {
  StartTiled(Layout);
  EXPECT_EQ(Character()->StartCharacterPosition(), (Vector2Int{2, 2}));
  EXPECT_EQ(Character()->Position(), (Vector2Int{2, 2}));
  EXPECT_EQ(LocationUtility::GetCharacterAxialPosition(), (Vector2Int{2, 2}));

  // Next to a tile under clouds the ground takes no tap; in the open it does.
  TapGround({7, 6});
  RunFor(200ms);
  EXPECT_FALSE(Character()->IsBusy());
  TapGround({6, 6});
  RunUntil([] { return Character()->IsBusy(); });
  RunUntil([] { return !Character()->IsBusy(); });
  EXPECT_EQ(Character()->Position(), (Vector2Int{6, 6}));

  // It stands where it stopped after a restart.
  SaveAndRestart();
  RunUntil([] { return Logic() && Logic()->CharacterModule(); });
  EXPECT_EQ(SavedState()["locations"]["town"]["characterPosition"].ToText(), "[6,6]");
  EXPECT_EQ(Character()->Position(), (Vector2Int{6, 6}));
}

TEST_F(TiledLocationTest, SendsTheExplorerToWorkOnItemsThatShow) {
  StartTiled(Layout);
  Task<bool> refused;
  EXPECT_FALSE(Character()->StartTask(901, refused));  // half hidden by the fog
  EXPECT_FALSE(Await(refused));
  Task<bool> unknown;
  EXPECT_FALSE(Character()->StartTask(999, unknown));
  EXPECT_FALSE(Await(unknown));

  Task<bool> work;
  ASSERT_TRUE(Character()->StartTask(903, work));
  EXPECT_TRUE(Character()->ContainsTask(Items()->GetLocationItem(903)));
  Task<bool> twice;
  EXPECT_FALSE(Character()->StartTask(903, twice));
  EXPECT_FALSE(Await(twice));
  EXPECT_TRUE(Await(work));
  EXPECT_FALSE(Character()->ContainsTask(Items()->GetLocationItem(903)));

  // Running out of energy stops the explorer.
  Task<bool> stopped;
  ASSERT_TRUE(Character()->StartTask(904, stopped));
  Step();
  Message::Other::Event::Publish("ALL_ENERGY_SPENT");
  EXPECT_FALSE(Await(stopped));
  EXPECT_FALSE(Character()->IsBusy());
}

TEST_F(TiledLocationTest, AMovedItemFreesTheCellsItLeft) {
  StartTiled(Layout);
  const auto walkability = Tiles()->Walkability();
  EXPECT_EQ(walkability->Get({5, 5}), LocationWalkabilityFlags::Blocked | LocationWalkabilityFlags::HasLocationItem);
  Await(MoveLocationItemCommand{Town(), Items()->GetLocationItem(903), Vector2Int{6, 4}}.Execute());
  RunFor(200ms);
  EXPECT_EQ(walkability->Get({5, 5}), LocationWalkabilityFlags{});
  EXPECT_EQ(walkability->Get({6, 4}), LocationWalkabilityFlags::Blocked | LocationWalkabilityFlags::HasLocationItem);

  // A cell that another item still covers keeps its marks.
  Await(MoveLocationItemCommand{Town(), Items()->GetLocationItem(904), Vector2Int{6, 4}}.Execute());
  RunFor(200ms);
  EXPECT_EQ(walkability->Get({8, 2}), LocationWalkabilityFlags{});
  Await(MoveLocationItemCommand{Town(), Items()->GetLocationItem(903), Vector2Int{5, 5}}.Execute());
  RunFor(200ms);
  EXPECT_EQ(walkability->Get({6, 4}), LocationWalkabilityFlags::Blocked | LocationWalkabilityFlags::HasLocationItem);
  EXPECT_EQ(walkability->Get({5, 5}), LocationWalkabilityFlags::Blocked | LocationWalkabilityFlags::HasLocationItem);

  // Nor does an item that goes free a cell that another item still stands on.
  Await(MoveLocationItemCommand{Town(), Items()->GetLocationItem(903), Vector2Int{7, 4}}.Execute());
  Await(RemoveLocationItemCommand{Town(), {Items()->GetLocationItem(904)}}.Execute());
  RunFor(200ms);
  EXPECT_EQ(walkability->Get({6, 4}), LocationWalkabilityFlags{});
  EXPECT_EQ(walkability->Get({7, 4}), LocationWalkabilityFlags::Blocked | LocationWalkabilityFlags::HasLocationItem);
}

TEST_F(TiledLocationTest, QueriesOfTheTilesModule) {
  StartTiled(Layout);
  const auto tiles = Tiles();
  EXPECT_TRUE(tiles->PositionIsClickable({6, 6}, true));
  EXPECT_TRUE(tiles->PositionIsClickable({7, 6}, false));
  EXPECT_FALSE(tiles->PositionIsClickable({7, 6}, true));   // its right neighbour is under clouds
  EXPECT_FALSE(tiles->PositionIsClickable({5, 5}, false));  // an item stands there
  EXPECT_TRUE(tiles->IsWalkable({40, 40}, [](Vector2Int) { return true; }));
  EXPECT_EQ(tiles->GetTilePosition({-1, -1}), (Vector2Int{0, 0}));
  EXPECT_EQ(tiles->GetTilePosition({9, 5}), (Vector2Int{2, 1}));
  EXPECT_EQ(tiles->GetTileByDimensions({9, 5}), tiles->GetTileByPosition({2, 1}));
  EXPECT_FALSE(tiles->GetTileByDimensions({16, 0}));
  EXPECT_TRUE(tiles->CanPlace({6, 6}));
  EXPECT_FALSE(tiles->CanPlace({9, 9}));

  Vector2Int found;
  ASSERT_TRUE(tiles->FindValidPosition({6, 6}, found));
  EXPECT_EQ(found, (Vector2Int{6, 6}));

  // With the open land far from the start, the search still reaches it over the whole map.
  for (const Vector2Int position : {Vector2Int{0, 0}, {1, 0}, {0, 1}, {1, 1}})
    As<LocationTile>(tiles->GetTileByPosition(position))->SetInClouds(true);
  As<LocationTile>(tiles->GetTileByPosition({3, 0}))->SetInClouds(false);
  ASSERT_TRUE(tiles->FindValidPosition({10, 10}, found));
  EXPECT_EQ(tiles->GetTileByDimensions(found), tiles->GetTileByPosition({3, 0}));
}

TEST_F(TiledLocationTest, ATileWorksOutItsStateFromItsItems) {
  StartTiled(Layout);
  const auto tile = Tiles()->GetTileByPosition({1, 1});
  const auto item = Items()->GetLocationItem(903);
  EXPECT_TRUE(tile->HasBlockByLocationItems());
  EXPECT_FALSE(tile->IsOpened());
  EXPECT_TRUE(Tiles()->GetTileByPosition({0, 0})->IsOpened());  // the start, whatever stands on it
  tile->RemoveLocationItem(item);
  EXPECT_TRUE(tile->LocationItems().empty());
  EXPECT_FALSE(tile->HasBlockByLocationItems());
  tile->RemoveLocationItem(item);  // not there: nothing changes
  EXPECT_TRUE(tile->IsOpened());

  // Covered tiles, with and without their clouds switched off.
  const auto covered = Tiles()->GetTileByPosition({2, 2});
  EXPECT_TRUE(covered->InClouds());
  EXPECT_FALSE(covered->IsClickable());
  EXPECT_FALSE(covered->IsVisible());
  EXPECT_TRUE(covered->HasUncoveredNeighborhoods());  // (1, 1), up to its left, is open
  EXPECT_FALSE(Tiles()->GetTileByPosition({3, 1})->HasUncoveredNeighborhoods());
  covered->AddFlag(LocationTileFlags::CloudsDisabled);
  EXPECT_FALSE(covered->InClouds());
  EXPECT_TRUE(covered->IsClickable());
  EXPECT_TRUE(covered->IsVisible());
  EXPECT_EQ(GetCenter(*covered), (Vector2Int{4, 4}));
}

TEST_F(TiledLocationTest, ItemsNearAnItemStandOnItsTilesWithinReachAlongEitherAxisAndInFullSight) {
  StartTiled(R"(
    { "Uid": "wide", "ItemId": 904, "Column": 7, "Row": 2, "State": "idle" },
    { "Uid": "open", "ItemId": 903, "Column": 4, "Row": 1, "State": "idle" },
    { "Uid": "rock", "ItemId": 901, "Column": 5, "Row": 3, "State": "idle" },
    { "Uid": "deep", "ItemId": 902, "Column": 9, "Row": 9, "State": "idle" })");
  const auto near = [] {
    std::set<uint32_t> found;
    for (const auto& item : Logic()->GetNeighborhoodItems(Items()->GetLocationItem(904))) found.insert(item->ItemId());
    return found;
  };
  // 3.5 cells off along X but 1 along Y, and 2.5 along X: both near; the one deep in the fog stands on no tile of it.
  EXPECT_EQ(near(), (std::set<uint32_t>{901, 903}));
  Items()->GetLocationItem(901)->SetVisibleAlpha(0.3f);
  EXPECT_EQ(near(), std::set<uint32_t>{903});
}

}  // namespace
}  // namespace Tidewell
