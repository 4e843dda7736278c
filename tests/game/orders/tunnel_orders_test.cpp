/*
 * Plays the tunnel's orders in a running game, where one order is current and another waits behind
 * it. SetUp starts the game with a giver and 30 wheat, then starts the tunnel and lets a second
 * pass, so every test begins with a filled queue. The tests act through _tunnel and let game time
 * run before they read stock, pay and timers.
 */
#include "game/core/timers/timer.h"
#include "game/orders/commands/order_extensions.h"
#include "tests/game/orders/order_test_support.h"

namespace Tidewell {

class TunnelOrdersTest : public OrdersTest {
protected:
  std::string GiverKind() const override { return "TunnelLocationItemConfig"; }

  void SetUp() override {
    OrdersTest::SetUp();
    StartWithGiver();
    SetCount("wheat", 30);
    _tunnel = StartTunnel();
    RunFor(1s);
  }

  static double SecondsLeft(const Ref<IOrder>& order) {
    // A missing order or timer gives -1, so a comparison fails instead of reading through null.
    return order && order->EndOrderTimer() ? TotalSeconds(order->EndOrderTimer()->TimeLeft()) : -1;
  }

  Ref<TunnelOrdersController> _tunnel;
};

TEST_F(TunnelOrdersTest, OneCustomerWaitsAndTheNextIsShownWithItsRestoreTime) {
  ASSERT_TRUE(_tunnel->CurrentOrder);
  ASSERT_TRUE(_tunnel->NextOrder);
  EXPECT_NEAR(SecondsLeft(_tunnel->CurrentOrder), 600, 2);
  EXPECT_NEAR(SecondsLeft(_tunnel->NextOrder), 1800, 2);

  const auto filled = _tunnel->CurrentOrder;
  const auto next = _tunnel->NextOrder;
  const int reward = OrderExtensions::GetCoinReward(*filled);
  ASSERT_GT(reward, 0);
  _tunnel->CompleteOrder(filled->Id(), {}, {});
  RunFor(1s);
  EXPECT_EQ(Count("wheat"), 27);
  EXPECT_EQ(Paid("coin"), reward) << "the filled order's pay, once";
  EXPECT_EQ(_tunnel->CurrentOrder, next);
  // The waiting order moves up as the same object, its 1800 seconds replaced by a fresh 600.
  EXPECT_NEAR(SecondsLeft(next), 600, 2);
  EXPECT_FALSE(_tunnel->NextOrder->EndOrderTimer());
  EXPECT_EQ(_tunnel->GetOrders().size(), 2u);
}

TEST_F(TunnelOrdersTest, AFillIsPaidOnceHoweverOftenItIsTapped) {
  const std::string served = _tunnel->CurrentOrder->Id();
  // The later taps still carry the served order's id, yet only one fill's 3 wheat leave the 30.
  for (int tap = 0; tap < 3; ++tap) _tunnel->CompleteOrder(served, {}, {});
  RunFor(1s);
  EXPECT_EQ(Count("wheat"), 27);
  EXPECT_EQ(std::ranges::count(_grantReasons, "order"), 1);
}

TEST_F(TunnelOrdersTest, ACustomerLeavesWhenItsTimeIsUpAndASkipWaitsForItsSpeedUp) {
  const auto next = _tunnel->NextOrder;
  RunFor(601s);
  EXPECT_EQ(_tunnel->CurrentOrder, next);

  const std::string skipped = next->Id();
  _tunnel->SkipOrder(skipped);
  RunFor(1s);
  EXPECT_EQ(next->State(), OrderState::Skipped);
  // The check is taken while the order is skipped and asked again once it has been replaced.
  const auto stillWanted = _tunnel->SpeedUpStillWanted(skipped);
  EXPECT_TRUE(stillWanted());
  _tunnel->SpeedUpOrder(skipped);
  RunFor(1s);
  EXPECT_NEAR(SecondsLeft(next), 60, 2);
  RunFor(61s);
  EXPECT_NE(_tunnel->CurrentOrder, next);
  EXPECT_FALSE(stillWanted());
}

TEST_F(TunnelOrdersTest, AnOrderThatRanOutWhileTheGameWasClosedIsReplacedAfterTheLoad) {
  // 25 minutes are 1500 seconds: past the current order's 600.
  SaveAndRestart(25min);
  _giver = Item("giver");
  _tunnel = StartTunnel();
  RunFor(1s);
  ASSERT_TRUE(_tunnel->CurrentOrder);
  EXPECT_NEAR(SecondsLeft(_tunnel->CurrentOrder), 600, 2);
  EXPECT_EQ(_tunnel->GetOrders().size(), 2u);
  EXPECT_EQ(Records().size(), 2u);
}

}  // namespace Tidewell
