#include "base/async/when.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "tests/support/profile_test.h"

namespace Tidewell {

class SpeedUpChargeTest : public ProfileTest {};

// A speed-up that is no longer wanted when its charge comes takes neither the booster nor the diamonds.
TEST_F(SpeedUpChargeTest, AChargeNoLongerWantedTakesNothing) {
  StartGame();
  SetCount("diamond", 50);
  for (const int boosters : {0, 1}) {
    SetCount("booster_speedup", boosters);
    const bool cancelled = Await(WasCancelled(
        ChargeSpeedUpCommand{"diamond", 10, "booster_speedup", "speedup", "test", [] { return false; }}.Execute()));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(Count("diamond"), 50);
    EXPECT_EQ(Count("booster_speedup"), boosters);
  }
  Await(ChargeSpeedUpCommand{"diamond", 10, "booster_speedup", "speedup", "test", [] { return true; }}.Execute());
  EXPECT_EQ(Count("booster_speedup"), 0);
}

}  // namespace Tidewell
