/*
 * Builds small mines from JSON content and checks the grid laid over them: which band a row takes,
 * which rock and items it draws, how damage breaks cells, and what is seen, hit, stored and
 * rebuilt. A test writes its bands first, then starts the game, and the grid is set up from a
 * seed, the loaded config and the stored progress. Most checks compare the window as rows of
 * letters. Coordinates are column first, then row, counted from the top left of the window and not
 * from the top of the mine.
 */
#include "game/mine/mine_grid.h"

#include "base/math/random.h"
#include "game/mine/mine_configs.h"
#include "game/mine/mine_progress_model.h"
#include "game/mine/mine_targets.h"
#include "game/mine/show_mine_popup_command.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

// Kinds by letter: soil, rock (hp 2), tough (hp 3), granite (never breaks), the opened cell and the hard rock that
// the map fix puts in place of granite.
constexpr char Kinds[] = "srtgoh";

// Content written under events/test is loaded without that prefix and without the extension:
// events/test/Mine/s.json answers to Mine/s. The file name also serves as the uid, which is why
// one-letter names can be read straight back from the grid.
class MineGridTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // Soil and rock are the two kinds here that list the ore among their items. The other kinds
    // list nothing, so in a random band they carry no item, whatever the band offers.
    SetContent("events/test/Mine/s.json",
               R"({ "$type": "MineTileConfig", "_hp": 1, "_mineItemConfigs": ["Mine/ore"] })");
    SetContent("events/test/Mine/r.json",
               R"({ "$type": "MineTileConfig", "_hp": 2, "_mineItemConfigs": ["Mine/ore"] })");
    SetContent("events/test/Mine/t.json", R"({ "$type": "MineTileConfig", "_hp": 3 })");
    SetContent("events/test/Mine/g.json", R"({ "$type": "MineTileConfig", "_hp": -1, "_alwaysVisible": true })");
    SetContent("events/test/Mine/o.json",
               R"({ "$type": "MineTileConfig", "_hp": 0, "_opened": true, "_empty": true })");
    SetContent("events/test/Mine/h.json", R"({ "$type": "MineTileConfig", "_hp": 2 })");
    SetContent("events/test/Mine/ore.json", R"({ "$type": "MineResourceConfig" })");
    SetContent("events/test/Mine/keg.json", R"({ "$type": "MineToolConfig", "_oneOnScreen": true })");
  }

  // One predefined band for each row of the first window, then endless soil; "s*" is soil with an ore.
  void SetRows(const std::vector<std::string>& rows) {
    std::string bands;
    for (size_t row = 0; row < rows.size(); ++row) {
      std::string elements;
      for (size_t index = 0; index < rows[row].size(); ++index) {
        const char kind = rows[row][index];
        // A star is no cell of its own: it marks the letter before it, which has already looked
        // ahead for it. So "ss*s" makes three elements, the second with an ore, and a full row
        // with one ore is nine characters long.
        if (kind == '*') continue;
        const bool ore = index + 1 < rows[row].size() && rows[row][index + 1] == '*';
        elements += std::string(elements.empty() ? "" : ",") + R"({ "_mineTileConfig": "Mine/)" + kind + "\"" +
                    (ore ? R"(, "_mineItemConfig": "Mine/ore")" : "") + " }";
      }
      // The comma after each band is right even for the last row, because the soil band below is
      // added in any case. The row's index is its depth, so the bands start deeper one by one, as
      // loading demands.
      bands += R"({ "$type": "PredefinedMineDepthConfig", "_depth": )" + std::to_string(row) + R"(, "_elements": [)" +
               elements + "] },";
    }
    // Eight rows put this band at depth 8. No band starts below it, so it also serves every deeper
    // row, and a window that slides down past the written rows finds plain soil there.
    bands +=
        R"({ "$type": "PredefinedMineDepthConfig", "_depth": )" + std::to_string(rows.size()) +
        R"(, "_elements": [{ "_mineTileConfig": "Mine/s" }, { "_mineTileConfig": "Mine/s" }, { "_mineTileConfig": "Mine/s" },
                 { "_mineTileConfig": "Mine/s" }, { "_mineTileConfig": "Mine/s" }, { "_mineTileConfig": "Mine/s" },
                 { "_mineTileConfig": "Mine/s" }, { "_mineTileConfig": "Mine/s" }] })";
    SetContent("events/test/Mine/Bands.json", R"({ "$type": "MineConfig", "_mineDepthConfigs": [)" + bands + "] }");
  }

  // Each call loads the config afresh and sets up a new grid from the progress model as it stands.
  // A test that has started the game with a state of its own must set Started before the call, or
  // the game would be started a second time here.
  Ref<MineGrid> Open(uint32_t seed = 0, const std::string& config = "Mine/Bands") {
    if (!Started) StartGame();
    Started = true;
    _config = Await(LoadConfigCommand<IMineConfig>(config).Execute());
    // The first tile is what an opened cell turns into, the second what replaces granite where a
    // row could not be reached otherwise.
    auto grid = New<MineGrid>(Tile("o"), Tile("h"));
    grid->Setup(seed, _config, Model<IMineProgressModel>());
    return grid;
  }

  Ref<MineTileConfig> Tile(const std::string& kind) {
    return Await(LoadConfigCommand<MineTileConfig>("Mine/" + kind).Execute());
  }

  // The window as letters, row by row; a cell with an item is upper case.
  static std::vector<std::string> Rows(const MineGrid& grid) {
    std::vector<std::string> rows;
    for (int row = 0; row < MineGrid::RowCount; ++row) {
      std::string line;
      for (int column = 0; column < MineGrid::ColumnCount; ++column) {
        const auto tile = grid.GetMineTile(column, row);
        // The first letter of the uid stands for the kind, so this reads the game's own tiles as
        // well as the test's. The uid hard_rock becomes x, which keeps it apart from the test's
        // tile h, and a missing tile is a dash.
        const char kind = !tile ? '-' : tile->Config()->Uid() == "hard_rock" ? 'x' : tile->Config()->Uid().at(0);
        // An opened cell that still held an item would read as a capital O, so a small o in an
        // expected row also says that no item is left there.
        line += tile && tile->Item() ? static_cast<char>(std::toupper(kind)) : kind;
      }
      rows.push_back(line);
    }
    return rows;
  }

  // Tells Open that the game already runs.
  bool Started = false;
  // The config of the last Open, kept so that a test can ask the same bands that the grid was
  // built from.
  Ref<IMineConfig> _config;
};

// Just the first run counts, so ab12cd34 gives 12 and not 1234. A run that fits 64 bits is cut to
// its low half: 4294967297 is 2^32 + 1 and gives 1. A run too long even for 64 bits gives 0, the
// same as an id without digits.
TEST(MineSeedTest, IsTheFirstRunOfDigitsOfThePlayerIdInItsLow32Bits) {
  for (const auto& [id, seed] : std::vector<std::pair<std::string, uint32_t>>{{"123456789", 123456789},
                                                                              {"ab12cd34", 12},
                                                                              {"4294967297", 1},
                                                                              {"player", 0},
                                                                              {"", 0},
                                                                              {"x99999999999999999999999", 0},
                                                                              {"18446744073709551615", 4294967295u}})
    EXPECT_EQ(ShowMinePopupCommand::CreateSeed(id), seed) << id;
}

// A band also covers the row it starts at: with bands at 0, 5 and 12, row 4 still belongs to the
// first and row 5 to the second.
TEST_F(MineGridTest, TheBandOfARowIsTheDeepestThatStartsAboveItAndBandsMustStartDeeperOneByOne) {
  std::string row = R"({ "_mineTileConfig": "Mine/s" })";
  for (int column = 1; column < 8; ++column) row += R"(, { "_mineTileConfig": "Mine/s" })";
  const std::string predefined = R"({ "$type": "PredefinedMineDepthConfig", "_depth": )";
  SetContent("events/test/Mine/Choice.json", R"({ "$type": "MineConfig", "_mineDepthConfigs": [)" + predefined +
                                                 "0, \"_elements\": [" + row + R"(] },
    { "$type": "RandomMineDepthConfig", "_depth": 5, "_tileElements": [{ "_mineTileConfig": "Mine/s" }] },)" +
                                                 predefined + "12, \"_elements\": [" + row + "] } ] }");
  SetContent("events/test/Mine/Twice.json", R"({ "$type": "MineConfig", "_mineDepthConfigs": [)" + predefined +
                                                "0, \"_elements\": [" + row + "] }, " + predefined +
                                                "0, \"_elements\": [" + row + "] } ] }");
  StartGame();
  const auto config = Await(LoadConfigCommand<IMineConfig>("Mine/Choice").Execute());
  // The pairs below probe the last row of one band and the first of the next, and 99 shows that
  // the deepest band has no end.
  const auto& bands = config->MineDepthConfigs();
  for (const auto& [depth, index] :
       std::vector<std::pair<int, size_t>>{{0, 0}, {4, 0}, {5, 1}, {11, 1}, {12, 2}, {99, 2}})
    EXPECT_EQ(config->GetMineDepthConfig(depth), bands[index]) << depth;
  // No band starts at or above row -1, so there is none to return.
  EXPECT_FALSE(config->GetMineDepthConfig(-1));

  // One generator goes through both calls. Had either drawn from it, its next bits would differ
  // from those of a fresh generator with the same seed.
  Random random(1);
  EXPECT_EQ(bands[0]->GetConfigs(7, random).Tile->Uid(), "s");
  EXPECT_FALSE(bands[0]->GetConfigs(8, random).Tile) << "a column beyond the band's elements";
  EXPECT_EQ(random.NextBits(), Random(1).NextBits()) << "a predefined band draws nothing";

  // Both bands of this config start at 0. The load fails as a whole instead of picking one of
  // them, and the reason is reported as well as thrown.
  EXPECT_ANY_THROW(Await(LoadConfigCommand<IMineConfig>("Mine/Twice").Execute()));
  EXPECT_GE(TakeErrors("must start deeper than the band before it"), 1);
}

// The number of draws is part of the map: one draw more or less in a cell would change the cells
// to its right in that row.
TEST_F(MineGridTest, ARandomRowDrawsOnceForTheRockAndOnceMoreOnlyWhereTheRockCarriesItems) {
  SetContent("events/test/Mine/Random.json", R"({ "$type": "MineConfig", "_mineDepthConfigs": [
    { "$type": "RandomMineDepthConfig", "_depth": 0,
      "_tileElements": [{ "_mineTileConfig": "Mine/s", "_rate": 3 }, { "_mineTileConfig": "Mine/t", "_rate": 1 },
                        { "_mineTileConfig": "Mine/g", "_rate": 1 }],
      "_itemElements": [{ "_rate": 2 }, { "_mineItemConfig": "Mine/ore", "_rate": 1 },
                        { "_mineItemConfig": "Mine/keg", "_rate": 5 }] } ] })");
  const auto grid = Open(7, "Mine/Random");

  // The same sequence, drawn by hand: the keg is on no tile's list, and tough rock and granite carry nothing.
  const auto band = _config->GetMineDepthConfig(0);
  // Row 0 is left out because the first opening has turned it into open cells, which hide what was
  // drawn there.
  for (int row = 1; row < MineGrid::RowCount; ++row) {
    // Each row has a generator of its own, seeded with its depth plus the mine's seed: row 1 under
    // seed 7 starts from 8. A row therefore comes out the same whichever rows were drawn before
    // it.
    Random random(static_cast<uint64_t>(static_cast<int64_t>(row + 7)));
    for (int column = 0; column < MineGrid::ColumnCount; ++column) {
      const float tileDraw = 5.0f * static_cast<float>(random.NextDouble());
      // The rates 3, 1 and 1 add up to 5. A draw of 0.5 becomes 2.5 and gives soil, 0.7 becomes
      // 3.5 and gives tough rock, 0.9 becomes 4.5 and gives granite. A draw right on a limit
      // belongs to the kind below it.
      const char kind = tileDraw <= 3 ? 's' : tileDraw <= 4 ? 't' : 'g';
      bool ore = false;
      // The keg's rate of 5 drops out of the sum because soil does not list the keg, which leaves
      // 2 for nothing and 1 for the ore. A draw of 0.5 becomes 1.5 and finds nothing, 0.8 becomes
      // 2.4 and finds the ore.
      if (kind == 's') ore = 3.0f * static_cast<float>(random.NextDouble()) > 2;
      const auto tile = grid->GetMineTile(column, row);
      EXPECT_EQ(tile->Config()->Uid().at(0), kind) << column << "," << row;
      EXPECT_EQ(static_cast<bool>(tile->Item()), ore) << column << "," << row;
    }
  }

  // Stored damages name cells of this map, so it must never change.
  const auto rows = Rows(*grid);
  EXPECT_EQ(rows[0], "oooooooo");
  EXPECT_EQ(rows[1], "gtSssggg");
  EXPECT_EQ(rows[2], "sSgttsSg");
  EXPECT_EQ(rows[3], "gssSStts");
}

TEST_F(MineGridTest, TheProgressIsStoredAsTriplesInItsOrder) {
  // The town has no mine_progress at all, so the depth of 0 and the empty list below are what a
  // mine that was never opened reads.
  StartWithState(R"({"locations": {"town": {}}})");
  const auto progress = Model<IMineProgressModel>();
  EXPECT_EQ(progress->Depth(), 0);
  EXPECT_TRUE(progress->Damages().empty());

  // The triples are out of column order and must stay so, since the first one decides where the
  // way in is rebuilt when the mine is opened again.
  progress->SetDamages({{2, 5, 3}, {0, 1, 4}});
  EXPECT_EQ(Pipe().Read<Json>("locations.town.mine_progress.damages").ToText(), "[[2,5,3],[0,1,4]]");
  EXPECT_EQ(progress->Damages(), (std::vector<MineDamage>{{2, 5, 3}, {0, 1, 4}}));
  progress->SetDamages({});
  EXPECT_EQ(Pipe().Read<Json>("locations.town.mine_progress.damages").ToText(), "[]");
}

TEST_F(MineGridTest, AStoredDamageThatIsNotThreeNumbersIsSkipped) {
  // Three numbers are the least a damage needs: [1, 2] and "x" are dropped with an error each,
  // while [6, 7, 8, 9] is kept by its first three.
  StartWithState(R"({"locations": {"town": {"mine_progress": {"depth": 4,
    "damages": [[1, 2], [3, 4, 5], "x", [6, 7, 8, 9]]}}}})");
  EXPECT_EQ(Model<IMineProgressModel>()->Depth(), 4);
  EXPECT_EQ(Model<IMineProgressModel>()->Damages(), (std::vector<MineDamage>{{3, 4, 5}, {6, 7, 8}}));
  EXPECT_EQ(TakeErrors("not three numbers"), 2);
}

TEST_F(MineGridTest, AFirstOpeningOpensTheTopRowAndDamageBreaksATileAtItsHp) {
  SetRows({"ssssssss", "tttrrrrr", "ssssssss", "ssssssss", "ssssssss", "ssssssss", "ssssssss", "ssssssss"});
  const auto grid = Open();
  EXPECT_EQ(Rows(*grid)[0], "oooooooo");

  // The call answers whether the tile broke. Tough rock has 3 hp, so 2 leaves it cracked and the
  // next 1 brings the sum to 3 and opens it.
  EXPECT_FALSE(grid->ApplyDamage(1, 1, 2, true));
  EXPECT_TRUE(grid->GetMineTile(1, 1)->ShowsCracks());
  EXPECT_EQ(grid->GetDamage(1, 1), 2);
  EXPECT_TRUE(grid->ApplyDamage(1, 1, 1, true));
  EXPECT_TRUE(grid->GetMineTile(1, 1)->Opened());
  EXPECT_EQ(grid->GetDamage(1, 1), 3);

  EXPECT_FALSE(grid->ApplyDamage(1, 1, 5, true)) << "an opened cell takes nothing";
  // The top row was opened by the way in and not by blows, so its cells are open with a damage of
  // 0.
  EXPECT_FALSE(grid->ApplyDamage(0, 0, 1, true));
  EXPECT_EQ(grid->GetDamage(1, 1), 3);
  EXPECT_EQ(grid->GetDamage(0, 0), 0);
  // Off the window a damage reads 0 and a tile reads null, so callers can ask about a neighbour
  // without checking the limits first.
  EXPECT_EQ(grid->GetDamage(9, 1), 0);
  EXPECT_FALSE(grid->GetMineTile(-1, 0));

  EXPECT_TRUE(grid->ApplyDamage(4, 1, 2, true));
  grid->ApplyDamage(4, 2, 1, true);
  grid->SaveDamages();
  // The top row is missing from the list: its cells are open but carry no damage.
  EXPECT_EQ(Model<IMineProgressModel>()->Damages(), (std::vector<MineDamage>{{1, 1, 3}, {4, 1, 2}, {4, 2, 1}}))
      << "columns first, and rows within each";
}

TEST_F(MineGridTest, AReopenedMineIsTheSameMapWithItsHolesAndItsWayInRebuiltFromTheFirstDamage) {
  SetRows({"ssssssss", "ssssssss", "rrrrrrrr", "ssssssss", "ssssssss", "ssssssss", "ssssssss", "ssssssss"});
  // The first triple as stored, and not the leftmost one, leads the way in. Were [2, 2, 1] first,
  // column 2 would be opened instead of column 5.
  StartWithState(R"({"locations": {"town": {"mine_progress": {"damages": [[5, 3, 1], [2, 2, 1]]}}}})");
  Started = true;
  const auto grid = Open();
  const auto rows = Rows(*grid);
  // With damages stored, the top row is not opened from side to side as at a first opening; just
  // the one column above the first damage is.
  EXPECT_EQ(rows[0], "sssssoss") << "straight up from the first stored damage";
  EXPECT_EQ(rows[1], "sssssoss");
  EXPECT_EQ(rows[2], "rrrrrorr") << "the way in opens whatever stands above the first damage";
  EXPECT_EQ(rows[3], "sssssoss");
  EXPECT_EQ(grid->GetDamage(2, 2), 1) << "a damage below the rock's hp leaves it whole";
  EXPECT_EQ(grid->GetMineTile(2, 2)->Config()->Uid(), "r");
  EXPECT_EQ(grid->GetDamage(5, 0), 0) << "the way in is rebuilt at every opening, never stored";
}

TEST_F(MineGridTest, ARowThatCannotBeReachedGetsOneHardTileUnderTheWayDown) {
  // The single way through row 1 is column 1, and row 2 is granite from side to side. So (1, 2) is
  // the one cell that can lead on, and it becomes the tile h, which breaks at 2 damage.
  SetRows({"ssssssss", "gsgggggg", "gggggggg", "ssssssss", "ssssssss", "ssssssss", "ssssssss", "ssssssss"});
  const auto grid = Open();
  const auto rows = Rows(*grid);
  EXPECT_EQ(rows[1], "gsgggggg");
  EXPECT_EQ(rows[2], "ghgggggg") << "the leftmost granite under a reachable tile";
  EXPECT_EQ(rows[3], "ssssssss");
}

TEST_F(MineGridTest, TheSeenRegionFollowsTheOpenCellsAndTellsHowFarToSlideDown) {
  // The granite in row 3 serves twice: it is seen from the start, long before the shaft comes
  // near, and later it is a neighbour of another kind for the tile keys.
  SetRows({"ssssssss", "ssssssss", "ssssssss", "ssgsssss", "ssssssss", "ssssssss", "ssssssss", "ssssssss"});
  const auto grid = Open();
  EXPECT_EQ(grid->DeltaDepth(), 0);
  // At the start the open row 0 shows row 1 beneath it, and row 2 is still out of sight.
  EXPECT_TRUE(grid->GetMineTile(3, 2)->Hidden());
  EXPECT_FALSE(grid->GetMineTile(2, 3)->Hidden()) << "granite is always seen";

  // Soil has 1 hp, so each blow opens a cell, and column 3 becomes a shaft down to row 5. Sight
  // reaches one cell beyond it: (4, 4) is seen, (5, 4) is not.
  for (int row = 1; row <= 5; ++row) grid->ApplyDamage(3, row, 1, true);
  EXPECT_EQ(grid->DeltaDepth(), 3) << "the rock under the shaft, in row 6, is seen";
  EXPECT_FALSE(grid->GetMineTile(4, 4)->Hidden());
  EXPECT_FALSE(grid->GetMineTile(3, 6)->Hidden());
  EXPECT_TRUE(grid->GetMineTile(3, 7)->Hidden());
  EXPECT_TRUE(grid->GetMineTile(5, 4)->Hidden());

  // The tile keys: the shaft's neighbours see another kind on one side, and draw its border unless it is open.
  EXPECT_EQ(grid->GetMineTile(4, 4)->SpriteName(), "1110");
  EXPECT_FALSE(grid->GetMineTile(4, 4)->Borders()[3]);
  // Digits and borders run up, right, down, left, and a 1 means the same kind on that side. Soil
  // at (2, 2) has the shaft on its right and granite below, hence 1001. Both sides differ, but a
  // border is drawn just towards the granite.
  EXPECT_EQ(grid->GetMineTile(2, 2)->SpriteName(), "1001");
  EXPECT_FALSE(grid->GetMineTile(2, 2)->Borders()[1]);
  EXPECT_TRUE(grid->GetMineTile(2, 2)->Borders()[2]);
  // In the corner the sides off the window count as the same kind, so no edge shows there.
  EXPECT_EQ(grid->GetMineTile(7, 7)->SpriteName(), "1111");

  grid->SaveDamages();
  // Sliding by 3 makes row 3 the new row 0. The shaft's end at (3, 5) is now (3, 2) and brings its
  // damage along, and the untouched soil under it moves from row 6 to row 3.
  grid->AddDepth(grid->DeltaDepth());
  EXPECT_EQ(Model<IMineProgressModel>()->Depth(), 3);
  const auto rows = Rows(*grid);
  EXPECT_EQ(rows[0], "ssgossss");
  EXPECT_EQ(rows[2], "sssossss");
  EXPECT_EQ(rows[3], "ssssssss");
  EXPECT_EQ(grid->GetDamage(3, 2), 1);
  EXPECT_EQ(grid->GetDamage(3, 3), 0);
  EXPECT_EQ(grid->DeltaDepth(), 0);
  // This is the granite that stood at (2, 3). The soil above it has left the window, yet the first
  // digit still tells of another kind there.
  EXPECT_EQ(grid->GetMineTile(2, 0)->SpriteName().at(0), '0') << "a tile that comes up to the top keeps its edge";
}

TEST_F(MineGridTest, TheOldMineOfAFixedSeedIsAlwaysTheSame) {
  // This config is not written by the fixture, so a change to its bands or rates, or to the order
  // of the draws, shows up here. Players' stored damages would then point at other rock.
  const auto grid = Open(123456789, "Features/IMineConfig");
  const auto rows = Rows(*grid);
  EXPECT_EQ(rows[0], "oooooooo");
  EXPECT_EQ(rows[1], "ssrSsrCs") << "the lesson's ore and free chest";
  EXPECT_EQ(rows[2], "ssssssRs");
  EXPECT_EQ(rows[3], "rsrsSssR");
  EXPECT_EQ(rows[7], "srsRsSss");
  // The window now starts at depth 4, so its row 7 is depth 11, the twelfth when counted from one.
  grid->AddDepth(4);
  EXPECT_EQ(Rows(*grid)[7], "RrgssrRR") << "the twelfth row, in the band of iron";
}

TEST_F(MineGridTest, GraniteTakesNothingFromABigDynamiteAndShieldsWhatLiesBehindItOnItsSide) {
  SetRows({"ssssssss", "ssssssss", "ssgsssss", "ssssssss", "ssssssss", "ssssssss", "ssssssss", "ssssssss"});
  const auto grid = Open();
  const auto dynamite = Await(LoadConfigCommand<MineToolConfig>("Mine/tool_dynamite_big").Execute());
  // The third number grows with the distance from the struck cell: 0 there, 1 for the cells
  // touching it, corners included, and 2 at the ends of the cross. The flag is true for (3, 0),
  // the one target that is already open. The granite at (2, 2) is missing, but (2, 1) and (2, 3)
  // beside it are hit. The order is compared too.
  const std::vector<MineTarget> expected{{3, 2, 0, false}, {4, 2, 1, false}, {3, 3, 1, false}, {3, 1, 1, false},
                                         {4, 3, 1, false}, {2, 3, 1, false}, {4, 1, 1, false}, {2, 1, 1, false},
                                         {5, 2, 2, false}, {3, 4, 2, false}, {3, 0, 2, true}};
  EXPECT_EQ(GetMineTargets(*grid, 3, 2, *dynamite), expected) << "(1, 2), behind the granite, is not hit";
}

TEST_F(MineGridTest, ATileThatSurvivesTheHitIsHitAndShieldsTheCellsBehindIt) {
  SetContent("events/test/Mine/line.json", R"({ "$type": "MineToolConfig", "_damage": 1,
    "_positions": [[0, 0], [-1, 0], [1, 0], [2, 0], [3, 0]] })");
  // The tough tile at (1, 3) has 3 hp and the line deals 1, so it is hit, stays whole and keeps
  // the blow from (2, 3) and (3, 3).
  SetRows({"ssssssss", "ssssssss", "ssssssss", "stssssss", "ssssssss", "ssssssss", "ssssssss", "ssssssss"});
  const auto grid = Open();
  const auto line = Await(LoadConfigCommand<MineToolConfig>("Mine/line").Execute());
  EXPECT_EQ(GetMineTargets(*grid, 0, 3, *line), (std::vector<MineTarget>{{0, 3, 0, false}, {1, 3, 1, false}}))
      << "the offset off the window moves no border";
  // With 2 of its 3 hp gone, the line's 1 damage is enough to break the tile, so all four cells
  // from column 0 to 3 become targets.
  grid->ApplyDamage(1, 3, 2, true);
  EXPECT_EQ(GetMineTargets(*grid, 0, 3, *line).size(), 4u) << "a hit that will break it lets the line through";
}

TEST_F(MineGridTest, OnlyOneItemOfAOneOnScreenKindStandsInTheWindow) {
  SetContent("events/test/Mine/k.json", R"({ "$type": "MineTileConfig", "_hp": 1, "_mineItemConfigs": ["Mine/keg"] })");
  // The keg is the one item this band offers and its tile lists it, so cells without a keg are due
  // to the limit on screen and not to the draw.
  SetContent("events/test/Mine/Kegs.json", R"({ "$type": "MineConfig", "_mineDepthConfigs": [
    { "$type": "RandomMineDepthConfig", "_depth": 0, "_tileElements": [{ "_mineTileConfig": "Mine/k" }],
      "_itemElements": [{ "_mineItemConfig": "Mine/keg" }] } ] })");
  // A depth without damages still counts as a first opening, so the whole top row is opened.
  StartWithState(R"({"locations": {"town": {"mine_progress": {"depth": 1}}}})");
  Started = true;
  const auto grid = Open(3, "Mine/Kegs");
  const auto count = [&] {
    int kegs = 0;
    for (int column = 0; column < MineGrid::ColumnCount; ++column)
      for (int row = 0; row < MineGrid::RowCount; ++row) kegs += grid->GetMineTile(column, row)->Item() ? 1 : 0;
    return kegs;
  };
  EXPECT_EQ(Rows(*grid)[0], "oooooooo") << "the first opening's way in took the row's keg";
  EXPECT_EQ(count(), 0) << "it stood while the rows below were drawn";
  // One new row is drawn at the bottom while no keg stands in the window. Its leftmost cell takes
  // the keg, and that bars the other seven.
  grid->AddDepth(1);
  EXPECT_EQ(count(), 1) << "the row drawn after it was gone has one";
  EXPECT_EQ(Rows(*grid)[7], "Kkkkkkkk");
}

}  // namespace
}  // namespace Tidewell
