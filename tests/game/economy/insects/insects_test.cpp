/*
 * Tests how insects carry a plant's stock to their house, first as bare arithmetic on houses and
 * plants, then with a beehive and flowers in a running game. A trip takes its unit from the plant
 * when it is booked, while the hive shows it only after the flight, so the tests compare the
 * plant's stock with the hive's shown count. The rest covers long absences, collecting, speed-ups,
 * and purchases that are overtaken by other events while they wait for payment. The last test
 * loads stored plants instead of creating them.
 */
#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/insects/house/insect_house_state.h"
#include "game/economy/insects/i_insect_product_provider.h"
#include "game/economy/insects/insect_production.h"
#include "game/economy/insects/plant/insect_plant_state_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/data/item_records.h"
#include "game/profile/items/contract.h"
#include "tests/game/economy/livestock_test.h"
#include "tools/journey/player.h"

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
  // Each row lets another limit decide: 2 insects, 2 places, a stock of 1, room for 4, no places,
  // and a negative number of intervals, which gives no trips. INT64_MAX intervals must neither
  // overflow nor be walked one by one.
  for (const Case& each : {Case{2, 9, 3, 9, 1, 2},
                           {3, 9, 2, 9, 1, 2},
                           {3, 9, 3, 1, 5, 1},
                           {3, 4, 3, 9, INT64_MAX, 4},
                           {3, 9, 0, 9, INT64_MAX, 0},
                           {3, 9, 3, 9, -1, 0}}) {
    std::vector<InsectHouse> houses{{1, 0, each.Room, each.Insects}};
    std::vector<InsectPlant> plants{{2, each.Stock, each.Places}};
    EXPECT_EQ(CarryResources(houses, plants, each.Intervals).size(), each.Trips);
    // Trips only move stock: what the house gained and what the plant still has add up to the
    // start.
    EXPECT_EQ(houses[0].ResourcesCount + plants[0].Resource, each.Stock);
  }
}

TEST_F(InsectProductionTest, StampsAreWholeSecondsRoundedDown) {
  const DateTime second = DateTime::FromUnixSeconds(1'800'000'000);
  // Parts from half a second up are the telling ones, as rounding to the nearest would give the
  // next second.
  for (const TimeSpan part : {TimeSpan::zero(), TimeSpan{400ms}, TimeSpan{500ms}, TimeSpan{600ms}, TimeSpan{999ms}})
    EXPECT_EQ(ToProductionStamp(second + part), 1'800'000'000u) << part / 1ms << " ms";
}

// A hive whose one bee has just had its first trip booked.
class InsectsTest : public LivestockTest {
protected:
  // The flowers are placed before the bee is bought, so the bee finds a plant at once and its
  // first trip is already booked when a test begins.
  void SetUp() override {
    LivestockTest::SetUp();
    CreateItem("bee_flowers", Beside);
    CreateItem("beehive", Here);
    Await(Hive()->BuyInsectCommand());
  }

  // Looked up at each call, so it stays right after a restart, when a kept reference would point
  // into the ended game.
  static Ref<InsectHouseState> Hive() { return StateOf<InsectHouseState>("beehive"); }
  static Ref<StepContractConfig> Honey() { return Assets::Load<StepContractConfig>("Contracts/honey"); }
  // What a new plant holds, and what one pot of honey takes from it.
  static uint32_t Full() {
    return Item("bee_flowers")->Config()->GetStateConfigs<InsectPlantStateConfig>().at(0)->Resource();
  }
  static uint32_t Pot() { return uint32_t(Honey()->Counter); }
  static uint32_t Nectar() { return GetResource(*Item("bee_flowers")->Model()); }
  // Goes by the views in the scene, not by the booked trips, which exist before a bee is seen.
  static bool IsAnyFlying() { return Scene::FindFirst<InsectView>() != nullptr; }
};

TEST_F(InsectsTest, ATripIsBookedAtOnceAndShownWhenTheBeeIsBack) {
  EXPECT_EQ(Nectar(), Full() - 1);
  RunUntil(IsAnyFlying, 5s);
  EXPECT_EQ(Hive()->ShownResource(), 0);
  RunFor(10s);
  EXPECT_EQ(Hive()->ShownResource(), 1);
  // One step delay later the next trip is booked, and the plant is down by 2.
  RunFor(Honey()->StepDelay());
  EXPECT_EQ(Nectar(), Full() - 2);
}

TEST_F(InsectsTest, TheHiveFillsWhileTheGameIsClosedKeepsItsHoneyAndUsesUpItsPlant) {
  // Whole pots only. At least two are needed to see the hive start again after a collection.
  const uint32_t pots = Full() / Pot();
  ASSERT_GT(pots, 1u);
  for (uint32_t pot = 1; pot <= pots; ++pot) {
    // Thirty days are far more than a pot needs, yet each absence yields just one: a full hive
    // waits until it is collected. The second tap must not pay out again.
    SaveAndRestart(Days(30));
    RunFor(Honey()->StepDelay() + 15s);
    for (int tap = 0; tap < 2; ++tap) Hive()->CollectContractCommand();
    Step();
    EXPECT_EQ(Count("honey"), int(pot) * Honey()->GetMainReward()->Count());
  }
  EXPECT_EQ(Item("bee_flowers")->Model()->State(), "spent");
}

TEST_F(InsectsTest, ACompletedHiveWithACounterOfZeroIsFull) {
  const auto contract = Item("beehive")->Model()->Contracts().at(0);
  // Puts the contract by hand into a completed state whose counter is 0. If that 0 were read as an
  // empty hive, the bee would fly on and the plant would lose more than its first unit.
  contract->Processing = false;
  contract->Complete = true;
  contract->TimestampLegacy = 0;
  RunFor(2 * Honey()->StepDelay() + 5s);
  EXPECT_TRUE(contract->IsCompleted());
  EXPECT_EQ(Nectar(), Full() - 1);
}

TEST_F(InsectsTest, ASpeedUpIsPaidOnceEndsTheFlightsAndLeavesTheCountRight) {
  RunUntil(IsAnyFlying, 5s);
  const int diamonds = Count("diamond");
  const int price = Session::Provider::Get<IInsectProductProvider>()->GetSpeedUpCost(
      *Item("beehive")->Model()->Contracts().at(0), *Honey());
  ASSERT_GT(price, 0);
  for (int tap = 0; tap < 2; ++tap) Hive()->OnSpeedUpAction().Forget();
  Step(2);
  EXPECT_FALSE(IsAnyFlying());
  EXPECT_EQ(Count("diamond"), diamonds - price);
  // The trip that was already booked counts towards the pot, so the plant loses one pot in all and
  // not a pot and one more.
  EXPECT_EQ(Nectar(), Full() - Pot());
  EXPECT_EQ(Hive()->ShownResource(), Pot());

  Hive()->CollectContractCommand();
  RunFor(2 * Honey()->StepDelay() + 20s);
  // Nothing is lost or doubled: the collected pot, the honey now shown and the nectar left make up
  // the full plant. The added 20 seconds let the last flight land, as a trip under way would be
  // missing from the sum.
  EXPECT_EQ(Hive()->ShownResource(), Full() - Pot() - Nectar());
}

// The bees may fill the hive while the player is in the bank for the speed-up's diamonds: then nothing is charged.
TEST_F(InsectsTest, AHiveThatFillsWhileItsSpeedUpWaitsForTheBankIsNotCharged) {
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  Hive()->OnSpeedUpAction().Forget();
  Player::Reach("OfferBankPopupModel");
  const auto contract = Item("beehive")->Model()->Contracts().at(0);
  RunUntil([&] { return contract->IsCompleted(); }, 6h);
  // RunUntil may also have stopped at its six-hour limit, and then the purchase below would prove
  // nothing.
  ASSERT_TRUE(contract->IsCompleted());
  EXPECT_EQ(BuyFirstDiamondPack(), 0);
  EXPECT_GT(Count("diamond"), 0);
}

TEST_F(InsectsTest, NoBeeIsLeftInTheAirWhenItsPlantIsGone) {
  // Uses up the plant while the first trip is booked and before its bee has been seen.
  Await(UpdateLocationItemStateCommand{Session::GetContext(), Item("bee_flowers"), "spent"}.Execute());
  RunFor(6s);
  EXPECT_FALSE(IsAnyFlying());
}

TEST_F(InsectsTest, ABuyRepeatedWhileOneIsBeingPaidForIsIgnored) {
  SetCount("coin", 100'000);
  // Fills the hive up to one free place, so a second purchase that got through would exceed the
  // maximum.
  const int64_t maximum = Hive()->Config().MaxInsect();
  while (Item("beehive")->Model()->Insects() < maximum - 1) Await(Hive()->BuyInsectCommand());
  const int price = Hive()->GetInsectCost();

  SetCount("coin", 0);
  const Task<> first = Hive()->BuyInsectCommand();
  Player::Expect("Confirm");
  SetCount("coin", 100'000);
  // Now there are coins enough for a purchase, so only the one still waiting can be what stops
  // this call. It ends at once instead of waiting in line.
  EXPECT_TRUE(Hive()->BuyInsectCommand().IsDone());
  Player::Tap("Confirm");  // The first tap arms the diamond purchase.
  Player::Tap("Confirm");
  Await(first);

  EXPECT_EQ(Item("beehive")->Model()->Insects(), maximum);
  EXPECT_EQ(Count("coin"), 100'000 - price);
}

TEST_F(InsectsTest, AHiveStoredWhileItsInsectIsBeingPaidForCostsNothing) {
  const int price = Hive()->GetInsectCost();
  SetCount("coin", 0);
  const Task<> purchase = Hive()->BuyInsectCommand();
  Player::Expect("Confirm");
  // The hive leaves the town while the popup is open, so the purchase has lost its target by the
  // time it is confirmed.
  Await(RemoveLocationItemCommand{Town(), {Item("beehive")}}.Execute());
  Player::Tap("Confirm");  // The first tap arms the diamond purchase.
  Player::Tap("Confirm");

  EXPECT_THROW(Await(purchase), CancelledError);
  // The diamonds still buy the missing coins, but the cancelled purchase does not take them, so
  // exactly the price is left in coins.
  EXPECT_EQ(Count("coin"), price);
  EXPECT_TRUE(Items()->TryGetLocationItems("beehive").empty());
}

// Whatever leaves the plants while the speed-up is being paid for stays gone.
TEST_F(InsectsTest, ASpeedUpTakesFromThePlantsWhatTheyHoldOnceItIsPaid) {
  // Empties the flowers at the moment the payment is announced, between paying and taking the
  // nectar.
  const Subscription drain = Message::Other::SpentConsumables::Subscribe(
      [] { UpdateLocationItemResourceCommand{Item("bee_flowers"), 0}.Execute().Forget(); });
  Await(Hive()->OnSpeedUpAction());
  Step();
  EXPECT_TRUE(Item("beehive")->Model()->Contracts().at(0)->IsCompleted());
  // The paid contract completes all the same. The stock is unsigned, so taking a pot computed
  // before the payment from the empty plant would wrap round to a huge number.
  EXPECT_EQ(Nectar(), 0u);
}

// A record that holds other data, but no stock, is a new plant.
class InsectPlantRecordTest : public LivestockTest {
protected:
  // Leaves out the inherited setup, because the test starts the game itself from its own stored
  // state.
  void SetUp() override {}
};

TEST_F(InsectPlantRecordTest, APlantWithoutAStoredStockGetsAFullOneAndAStoredOneIsKept) {
  StartWithState(R"({ "locations": { "town": { "state": "started", "location_items": {
      "90001": { "uid": "bee_flowers", "col": 32, "row": 32, "state": "idle", "data": { "note": 1 } },
      "90002": { "uid": "bee_flowers", "col": 36, "row": 32, "state": "idle", "data": { "res": 7 } },
      "90003": { "uid": "bee_flowers", "col": 32, "row": 36, "state": "idle", "data": { "res": 0 } } } } } })");
  RunFor(1s);
  const auto plant = [](uint32_t id) { return Items()->GetLocationItem(id); };
  const uint32_t full = plant(90001)->Config()->GetStateConfigs<InsectPlantStateConfig>().at(0)->Resource();
  EXPECT_EQ(GetResource(*plant(90001)->Model()), full);
  EXPECT_EQ(plant(90001)->Model()->State(), "idle");
  EXPECT_EQ(GetResource(*plant(90002)->Model()), 7u);
  EXPECT_EQ(GetResource(*plant(90003)->Model()), 0u);
  // A stored 0 is a real stock and not a missing one, so the plant is not refilled, and it turns
  // from "idle" to "spent" after loading.
  EXPECT_EQ(plant(90003)->Model()->State(), "spent");
}

}  // namespace
}  // namespace Tidewell
