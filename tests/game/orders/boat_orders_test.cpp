/*
 * Plays the boat's orders through a running game, from filling and turning in to skipping,
 * speeding up, boosting, restarting and levelling up. Each boat test starts with a giver, thirty
 * wheat and a started boat, acts through the boat's controller, then lets game time run so that
 * the work it began can finish. The outcome is read from several sides: the orders on the boat,
 * the stored records, the goods left and what was paid. A second fixture checks only how a
 * booster's strength is rounded into the pay.
 */
#include <cmath>

#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/orders_messages.h"
#include "game/profile/items/order.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "tests/game/orders/order_test_support.h"

namespace Tidewell {

class BoatOrdersTest : public OrdersTest {
protected:
  void SetUp() override {
    OrdersTest::SetUp();
    StartWithGiver();
    SetCount("wheat", 30);
    _boat = StartBoat();
    _wheat = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("wheat").Execute());
  }

  // Searches by position on each call, because turning in or replacing an order puts another
  // object with another id in the same slot. The result is null when no order holds the position,
  // and callers use it at once, so ask only for positions the boat has.
  Ref<IOrder> Slot(int position) const {
    for (const auto& order : _boat->GetOrders())
      if (order->Position() == position) return order;
    return nullptr;
  }
  void Fill(int position) {
    _boat->CompleteOrder(Slot(position)->Id(), {}, {});
    RunFor(1s);
  }

  Ref<BoatOrdersController> _boat;
  Ref<ItemConsumableConfig> _wheat;
};

TEST_F(BoatOrdersTest, AFilledOrderWaitsOnTheBoatAndIsPaidOnceWhenTurnedIn) {
  ASSERT_EQ(_boat->GetOrders().size(), 2u);
  EXPECT_EQ(Records().size(), 2u);
  // Taken before the fill: once the order is turned in, slot 0 holds its successor and the old id
  // can't be read there.
  const std::string filled = Slot(0)->Id();
  Fill(0);
  EXPECT_EQ(Count("wheat"), 27);
  EXPECT_EQ(Slot(0)->State(), OrderState::Completed);
  EXPECT_TRUE(Records().at(0)->Complete);
  EXPECT_EQ(Paid("coin"), 0);

  // Three taps on the standing boat, and the next fill, turn it in once.
  for (int tap = 0; tap < 3; ++tap) _boat->ExpireCompletedOrders();
  Fill(1);
  // Both orders are filled by now, each worth three wheat. A second payment, or paying the new one
  // early, would show as six prices instead of three.
  EXPECT_EQ(Paid("coin"), 3 * _wheat->SellPrice());
  EXPECT_EQ(Paid("xp"), 3 * _wheat->OrderExperience());
  EXPECT_FALSE(Provider()->HasOrder(filled));
  EXPECT_EQ(Slot(0)->State(), OrderState::Idle);
  EXPECT_EQ(Slot(1)->State(), OrderState::Completed);
  EXPECT_EQ(Records().size(), 2u);
}

// The fair wind raises the pay of an order filled while it blows, though the wind has gone when the order is turned in;
// the raised pay is stored with the filled order. An order filled after the wind pays its own.
TEST_F(BoatOrdersTest, AnOrderFilledInTheFairWindIsPaidWithItWhenTurnedInAfterIt) {
  const int coins = 3 * _wheat->SellPrice();
  const int xp = 3 * _wheat->OrderExperience();
  Await(ActivateTemporaryBoosterCommand{"booster_boat_benefit", "", 10s}.Execute());
  Fill(0);
  EXPECT_EQ(Records().at(0)->Gives.at("coin"), static_cast<int>(std::ceil(1.5 * coins)));
  // The fill took one second of the wind's ten, so this run ends at eleven, with the wind over
  // before the order is turned in.
  RunFor(10s);
  _boat->ExpireCompletedOrders();
  RunFor(1s);
  EXPECT_EQ(Paid("coin"), static_cast<int>(std::ceil(1.5 * coins)));
  EXPECT_EQ(Paid("xp"), static_cast<int>(std::ceil(1.5 * xp)));

  Fill(1);
  _boat->ExpireCompletedOrders();
  RunFor(1s);
  EXPECT_EQ(Paid("coin"), static_cast<int>(std::ceil(1.5 * coins)) + coins);
  EXPECT_EQ(Paid("xp"), static_cast<int>(std::ceil(1.5 * xp)) + xp);
}

TEST_F(BoatOrdersTest, EveryThirdFilledOrderBringsTheChainGift) {
  std::vector<bool> gifts;
  for (int fill = 0; fill < 4; ++fill) {
    Fill(0);
    // Read before the turn-in, which puts a new order without this mark in the slot.
    gifts.push_back(Slot(0)->Gift());
    _boat->ExpireCompletedOrders();
    RunFor(1s);
  }
  EXPECT_EQ(gifts, (std::vector<bool>{false, false, true, false}));
  // The count starts again with the gift: the third fill brings it, and the fourth leaves the
  // counter at 1.
  EXPECT_EQ(_giftCounter, 1);
  EXPECT_EQ(Paid("plank"), 2);
  EXPECT_EQ(std::ranges::count(_grantReasons, "boat_chain"), 1);
}

TEST_F(BoatOrdersTest, ASkippedOrderIsReplacedWhenItsWaitEndsOrIsPaidFor) {
  const std::string skipped = Slot(0)->Id();
  _boat->SkipOrder(skipped);
  RunFor(1s);
  EXPECT_EQ(Slot(0)->State(), OrderState::Skipped);
  EXPECT_TRUE(Records().at(0)->Skipped);
  EXPECT_GT(Records().at(0)->EndTime, 0);

  // Five minutes cost more than a diamond; the speed-up replaces it at once and pays nothing.
  SetCount("diamond", 100);
  _boat->SpeedUpOrder(skipped);
  RunFor(1s);
  EXPECT_LT(Count("diamond"), 100);
  EXPECT_FALSE(Provider()->HasOrder(skipped));
  EXPECT_EQ(Slot(0)->State(), OrderState::Idle);
  EXPECT_EQ(Paid("coin"), 0);

  const std::string next = Slot(1)->Id();
  _boat->SkipOrder(next);
  // One second past the wait of 300, so this order is replaced by time alone, without diamonds.
  RunFor(301s);
  EXPECT_FALSE(Provider()->HasOrder(next));
  EXPECT_EQ(Slot(1)->State(), OrderState::Idle);
}

TEST_F(BoatOrdersTest, AFullHoldBoosterFillsAnOrderAndKeepsTheGoods) {
  SetCount("booster_speedup", 1);
  int deliveries = 0;
  const auto heard = Message::LocationItem::Order::GiveItems::Subscribe([&] { ++deliveries; });
  bool failed = false;
  _boat->CompleteOrderWithBooster("booster_speedup", Slot(1)->Id(), {}, [&] { failed = true; });
  RunFor(1s);
  EXPECT_EQ(Slot(1)->State(), OrderState::Completed);
  // The booster stands in for the goods, so the wheat is untouched. Its single piece is now spent,
  // which sets up the refusal below.
  EXPECT_EQ(Count("wheat"), 30);
  EXPECT_EQ(deliveries, 1);

  // With none left the order stays open, and no delivery is told.
  _boat->CompleteOrderWithBooster("booster_speedup", Slot(0)->Id(), {}, [&] { failed = true; });
  RunFor(1s);
  EXPECT_TRUE(failed);
  EXPECT_EQ(Slot(0)->State(), OrderState::Idle);
  EXPECT_EQ(deliveries, 1);
}

TEST_F(BoatOrdersTest, ARestartKeepsTheRecordsAndTheirStates) {
  Fill(0);
  _boat->SkipOrder(Slot(1)->Id());
  RunFor(1s);
  SaveAndRestart(30s);
  // The item and the boat fetched before belong to the game that was closed, so both are taken
  // anew before Slot is used.
  _giver = Item("giver");
  _boat = StartBoat();
  EXPECT_EQ(Slot(0)->State(), OrderState::Completed);
  EXPECT_EQ(Slot(1)->State(), OrderState::Skipped);
  ASSERT_TRUE(Slot(1)->EndOrderTimer());
  // The wait of 300 seconds goes on while the game is closed: less the 30 of the restart it is
  // 270. The margin takes in the second run before saving and the start itself.
  EXPECT_NEAR(TotalSeconds(Slot(1)->EndOrderTimer()->TimeLeft()), 270, 5);
  EXPECT_EQ(Records().size(), 2u);
}

TEST_F(BoatOrdersTest, ALevelUpAddsTheOrdersOfTheNewRow) {
  SetCount("level", 3);
  Await(_boat->TryAddOrders());
  EXPECT_EQ(_boat->GetOrders().size(), 3u);
  EXPECT_EQ(Slot(2)->Position(), 2);
  // Asking again at the same level adds nothing, so the call may be repeated freely.
  Await(_boat->TryAddOrders());
  EXPECT_EQ(_boat->GetOrders().size(), 3u);
}

// A wind of 1.1 raises 10 coins to 11, as the booster's own sums do: the strength is a float, and so is the product.
class FairWindOfATenthTest : public OrdersTest {
protected:
  void SetUp() override {
    OrdersTest::SetUp();
    SetContent("economy/goods/Boosters/booster_boat_benefit.json",
               R"({ "$type": "TemporaryBoosterConfig", "_kind": "boat_order_benefit", "_duration": 3600,
                    "_strength": 1.1, "_titleKey": "booster.boat_order_benefit.title",
                    "_descriptionKey": "booster.boat_order_benefit.desc" })");
    StartWithGiver();
  }
};

TEST_F(FairWindOfATenthTest, RaisesThePayAsTheBoosterReckons) {
  Await(ActivateTemporaryBoosterCommand{"booster_boat_benefit", "", 10s}.Execute());
  // Pay is rounded up, so 7 becomes 7.7 and then 8. In float, 10 times the strength is exactly 11;
  // the same float strength multiplied in double comes out slightly above 11 and would round up to
  // 12.
  const std::vector<std::pair<int, int>> cases = {{10, 11}, {20, 22}, {7, 8}, {0, 0}};
  for (const auto& [pay, raised] : cases)
    EXPECT_EQ(Await(OrderExtensions::BoostReward(pay, "boat_order_benefit")), raised) << pay;
}

}  // namespace Tidewell
