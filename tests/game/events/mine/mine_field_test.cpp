#include "game/events/mine/show_mine_popup_command.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// The real mine screen over a rock whose second row holds a chest for a key in column 6, on a bed that one blow
// breaks, beside soil. Cells are 67 points on the 1280 by 720 screen, the first at 240, 117.
class MineFieldTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    const std::string soil = R"({ "_mineTileConfig": "Mine/soil" })";
    std::string row = "[";
    for (int column = 0; column < 8; ++column)
      row +=
          std::string(column ? "," : "") +
          (column == 6 ? R"({ "_mineTileConfig": "Mine/chest_bed", "_mineItemConfig": "Mine/chest_locked" })" : soil);
    row += "]";
    SetContent("events/mine/Features/IMineConfig.json",
               R"({ "$type": "MineConfig", "_mineDepthConfigs": [
                    { "$type": "PredefinedMineDepthConfig", "_depth": 0, "_elements": )" +
                   row + R"( }] })");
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

}  // namespace
}  // namespace Tidewell
