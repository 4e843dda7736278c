/*
 * Runs one table of popup conditions twice, before and after a tap on the silo, and compares the
 * full check result both times.
 */
#include "tests/game/narrative/conditions/condition_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class InterfaceConditionsTest : public ConditionTest {};

TEST_F(InterfaceConditionsTest, AnOpenStoragePopupIsSeenByItsMark) {
  StartGame();
  // The silo must hold something for the _notEmpty row, the one row that also expects the second
  // field of the result to be true.
  SetCount("wheat", 5);
  struct Case {
    const char* type;
    const char* fields;
    CheckResult closed;
    CheckResult open;
  };
  const Case cases[] = {
      {"StorageShowedCondition", R"("_mark": "StoragePopup", "_notEmpty": true)", {false, false}, {true, true}},
      {"StorageShowedCondition", R"("_mark": "StoragePopup")", {false, false}, {true, false}},
      {"PopupActiveCondition", R"("_mark": "StoragePopup")", {false, false}, {true, false}},
      {"ElementShowedCondition", R"("_mark": "StoragePopup")", {false, false}, {true, false}},
      {"IsAnyPopupOpen", "", {false, false}, {true, false}},
  };
  // Make builds a fresh condition in both loops, so nothing remembered from the closed state can
  // reach the open one.
  for (const auto& [type, fields, closed, open] : cases) EXPECT_EQ(Check(Make(type, fields)), closed) << type;
  Player::Tap("item:silo");
  Player::Wait(1s);
  for (const auto& [type, fields, closed, open] : cases) EXPECT_EQ(Check(Make(type, fields)), open) << type;
}

}  // namespace
}  // namespace Tidewell
