/*
 * Checks how nectar travels from a plant to a beehive, first through CarryResources on plain data,
 * then in a running game. The hive tests share a fixture that places both and buys one bee, so a
 * trip has already left the plant's stock when each begins. Simulated time, restarts and doubled
 * taps then drive the hive.
 */
#include "engine/scene/scene.h"
#include "game/core/session/session.h"
#include "game/economy/insects/house/insect_house_state.h"
#include "game/economy/insects/insect_production.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/data/item_records.h"
#include "game/profile/items/contract.h"
#include "tests/game/economy/livestock/livestock_test.h"

namespace Tidewell {
namespace {

using InsectProductionTest = EngineTest;

TEST_F(InsectProductionTest, TripsAreBoundByInsectsPlacesStockAndRoom) {
  struct Case {
    int64_t Insects, Room;
    int Places;
    uint32_t Stock;
    int64_t Intervals;
    size_t Trips;
  };
  // Each of the first four rows makes another limit bind: 2 insects, 2 places, a stock of 1, then
  // room for 4, which stops even INT64_MAX intervals. No places or negative intervals give no
  // trips.
  for (const Case& each : {Case{2, 9, 3, 9, 1, 2},
                           {3, 9, 2, 9, 1, 2},
                           {3, 9, 3, 1, 5, 1},
                           {3, 4, 3, 9, INT64_MAX, 4},
                           {3, 9, 0, 9, INT64_MAX, 0},
                           {3, 9, 3, 9, -1, 0}}) {
    std::vector<InsectHouse> houses{{1, 0, each.Room, each.Insects}};
    std::vector<InsectPlant> plants{{2, each.Stock, each.Places}};
    EXPECT_EQ(CarryResources(houses, plants, each.Intervals).size(), each.Trips);
    // A trip moves nectar without making or losing any.
    EXPECT_EQ(houses[0].ResourcesCount + plants[0].Resource, each.Stock);
  }
}

// A hive whose one bee has just had its first trip booked.
class InsectsTest : public LivestockTest {
protected:
  void SetUp() override {
    LivestockTest::SetUp();
    CreateItem("bee_flowers", Beside);
    CreateItem("beehive", Here);
    Await(Hive()->BuyInsectCommand());
  }

  static Ref<InsectHouseState> Hive() { return StateOf<InsectHouseState>("beehive"); }
  static uint32_t Nectar() { return GetResource(*Item("bee_flowers")->Model()); }
  static bool IsAnyFlying() { return Scene::FindFirst<InsectView>() != nullptr; }
};

TEST_F(InsectsTest, ATripIsBookedAtOnceAndShownWhenTheBeeIsBack) {
  EXPECT_EQ(Nectar(), 29u);
  RunUntil(IsAnyFlying, 5s);
  EXPECT_EQ(Hive()->ShownResource(), 0);
  RunFor(10s);
  EXPECT_EQ(Hive()->ShownResource(), 1);
  RunFor(30s);
  EXPECT_EQ(Nectar(), 28u);
}

TEST_F(InsectsTest, TheHiveFillsWhileTheGameIsClosedKeepsItsHoneyAndUsesUpItsPlant) {
  for (int pot = 1; pot <= 3; ++pot) {
    // The plant's 30 nectar fill three pots of 10, and the second tap in a round must not yield
    // another.
    SaveAndRestart(Days(30));
    RunFor(45s);
    for (int tap = 0; tap < 2; ++tap) Hive()->CollectContractCommand();
    Step();
    EXPECT_EQ(Count("honey"), pot);
  }
  EXPECT_EQ(Item("bee_flowers")->Model()->State(), "spent");
}

TEST_F(InsectsTest, ACompletedHiveWithACounterOfZeroIsFull) {
  const auto contract = Item("beehive")->Model()->Contracts().at(0);
  contract->Processing = false;
  contract->Complete = true;
  contract->TimestampLegacy = 0;
  // A working bee books its second trip within 45 s, as the first hive test shows, so 29 after 65
  // s means none was booked.
  RunFor(65s);
  EXPECT_TRUE(contract->IsCompleted());
  EXPECT_EQ(Nectar(), 29u);
}

TEST_F(InsectsTest, ASpeedUpIsPaidOnceEndsTheFlightsAndLeavesTheCountRight) {
  RunUntil(IsAnyFlying, 5s);
  for (int tap = 0; tap < 2; ++tap) Hive()->OnSpeedUpAction().Forget();
  Step(2);
  EXPECT_FALSE(IsAnyFlying());
  EXPECT_EQ(Count("diamond"), 46);
  EXPECT_EQ(Nectar(), 20u);
  EXPECT_EQ(Hive()->ShownResource(), 10);

  Hive()->CollectContractCommand();
  RunFor(80s);
  // Collecting empties the hive while the plant stands at 20, so what has left the plant since
  // must be what the hive shows.
  EXPECT_EQ(Hive()->ShownResource(), 20 - Nectar());
}

TEST_F(InsectsTest, NoBeeIsLeftInTheAirWhenItsPlantIsGone) {
  Await(UpdateLocationItemStateCommand{Session::GetContext(), Item("bee_flowers"), "spent"}.Execute());
  RunFor(6s);
  EXPECT_FALSE(IsAnyFlying());
}

}  // namespace
}  // namespace Tidewell
