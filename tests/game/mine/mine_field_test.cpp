#include "game/mine/show_mine_popup_command.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// The real mine screen over soil, whose rows from the second on hold one special cell. Cells are 67 points on the
// 1280 by 720 screen, the first at 240, 117.
class MineFieldTest : public ProfileTest {
protected:
  // From the second row down, `special` stands in `column` of every row; the rest is soil.
  void SetRock(int column, const std::string& special) {
    const auto row = [&](bool withSpecial) {
      std::string elements = "[";
      for (int index = 0; index < 8; ++index)
        elements += std::string(index ? "," : "") +
                    (withSpecial && index == column ? special : R"({ "_mineTileConfig": "Mine/soil" })");
      return elements + "]";
    };
    SetContent("mine/Features/IMineConfig.json",
               R"({ "$type": "MineConfig", "_mineDepthConfigs": [
                    { "$type": "PredefinedMineDepthConfig", "_depth": 0, "_elements": )" +
                   row(false) + R"( }, { "$type": "PredefinedMineDepthConfig", "_depth": 1, "_elements": )" +
                   row(true) + " }] }");
  }

  void SetUp() override {
    ProfileTest::SetUp();
    SetRock(6, R"({ "_mineTileConfig": "Mine/chest_bed", "_mineItemConfig": "Mine/chest_locked" })");
  }

  static std::string Cell(int column, int row) {
    return std::to_string(240 + 67 * column + 33) + "," + std::to_string(117 + 67 * row + 33);
  }

  void OpenMine() {
    StartWithState(R"({"locations": {"town": {"state": "started"}},
                       "consumables": {"level": 6, "coin": 100, "chest_key": 2, "mine_pickaxe": 3}})");
    ShowMinePopupCommand().Execute().Forget();
    Player::Expect("MinePopupModel");
    RunFor(1s);
  }
};

TEST_F(MineFieldTest, AKeyChestTakesOneKeyAndPaysOnceAndTheMineCannotBeClosedWhileItOpens) {
  OpenMine();
  Player::Tap(Cell(6, 1));
  Player::Expect("OpenMineChestPopupModel");
  Player::Tap("OpenMineChestPopupModel/Body/Open");
  // During the opening another tap pays nothing, and the mine stays open.
  Player::Tap(Cell(6, 1));
  Player::Tap("MinePopupModel/Close");
  RunFor(3s);
  Player::Expect("MinePopupModel");
  EXPECT_EQ(Count("chest_key"), 1);
  EXPECT_EQ(Count("coin"), 180);
  EXPECT_EQ(Count("mine_pickaxe"), 8);

  // The chest's bed broke with it: a tap there finds nothing more to open.
  Player::Tap(Cell(6, 1));
  RunFor(2s);
  Player::ExpectNo("OpenMineChestPopupModel");
  EXPECT_EQ(Count("chest_key"), 1);
}

TEST_F(MineFieldTest, AChestClosedUnpaidStaysShutAndCostsNothing) {
  OpenMine();
  Player::Tap(Cell(6, 1));
  Player::Expect("OpenMineChestPopupModel");
  Player::Tap("OpenMineChestPopupModel/Close");
  RunFor(2s);
  EXPECT_EQ(Count("chest_key"), 2);
  EXPECT_EQ(Count("coin"), 100);
  Player::Tap(Cell(6, 1));
  Player::Expect("OpenMineChestPopupModel");
}

// A keg lies in the rock under the lesson's row and goes off where it is dug out: the pickaxe's second blow breaks its
// rock, and the keg's cross breaks the soil beside it and the rock below, which no pickaxe blow reached.
TEST_F(MineFieldTest, AKegDugOutBlowsItsCrossAtOnce) {
  SetRock(3, R"({ "_mineTileConfig": "Mine/rock", "_mineItemConfig": "Mine/item_keg" })");
  OpenMine();
  for (int blow = 0; blow < 2; ++blow) {
    Player::Drag({"PickaxeSlot", Cell(3, 1)});
    RunFor(3s);
  }
  EXPECT_EQ(Count("mine_pickaxe"), 1);
  EXPECT_EQ(SavedState()["locations"]["town"]["mine_progress"]["damages"],
            Json::Parse("[[2, 1, 2], [3, 1, 2], [3, 2, 2], [4, 1, 2]]"));
}

// A tool lying in the rock answers a tap: it says how it is taken, and nothing is dug or spent.
TEST_F(MineFieldTest, ATapOnAToolInTheRockSaysHowToTakeIt) {
  SetRock(3, R"({ "_mineTileConfig": "Mine/soil", "_mineItemConfig": "Mine/item_pickaxe" })");
  OpenMine();
  Player::Tap(Cell(3, 1));
  Player::Expect("\"Miner's hammer lies here: break the cell with a tool to take it.\"");
  RunFor(2s);
  EXPECT_EQ(Count("mine_pickaxe"), 3);
  EXPECT_TRUE(SavedState()["locations"]["town"]["mine_progress"]["damages"].IsNull() ||
              SavedState()["locations"]["town"]["mine_progress"]["damages"] == Json::Parse("[]"));
}

}  // namespace
}  // namespace Tidewell
