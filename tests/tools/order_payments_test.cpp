#include "tools/journey/order_payments.h"

#include <gtest/gtest.h>

#include "game/orders/controllers/base_order_controller_data.h"

namespace Tidewell {
namespace {

CompleteOrderContainer PaymentOf(Ref<BaseOrderControllerData> giver, std::string customer,
                                 std::optional<int> index = std::nullopt) {
  return {.ControllerData = std::move(giver), .Customer = std::move(customer), .OrderIndex = index};
}

// One place of one giver paid twice within a second is a fault that says which order; places apart, givers apart and
// payments a second apart are not.
TEST(OrderPaymentsTest, OnePlacePaidTwiceWithinASecondIsAFaultThatNamesTheOrder) {
  OrderPayments payments;
  const auto tunnel = New<BaseOrderControllerData>();
  const auto other = New<BaseOrderControllerData>();
  EXPECT_FALSE(payments.Paid(PaymentOf(tunnel, "tunnel_car"), 10s));
  EXPECT_FALSE(payments.Paid(PaymentOf(other, "tunnel_car"), 10s + 100ms));
  EXPECT_FALSE(payments.Paid(PaymentOf(tunnel, "tunnel_bike"), 10s + 200ms));
  EXPECT_FALSE(payments.Paid(PaymentOf(tunnel, "tunnel_car"), 12s));
  const auto twice = payments.Paid(PaymentOf(tunnel, "tunnel_car"), 12s + 50ms);
  EXPECT_EQ(twice, "the order of tunnel_car was paid twice, 50 ms apart");

  EXPECT_FALSE(payments.Paid(PaymentOf(tunnel, "sailor", 2), 20s));
  EXPECT_FALSE(payments.Paid(PaymentOf(tunnel, "sailor", 3), 20s));
  auto paying = PaymentOf(tunnel, "sailor", 3);
  paying.ConsumableInfos = {{.Count = 40}, {.Count = 7}};
  EXPECT_EQ(payments.Paid(paying, 20s + 10ms),
            "the order of sailor at place 3 paying 40 ?, 7 ? was paid twice, 10 ms apart");
}

// Each engine counts its real time from its start. After a restart, a payment at a reading below the last payment of
// the engine before is no second payment of that one, though its giver may stand where the old one stood.
TEST(OrderPaymentsTest, ARestartsClockStartsAgainAndPaysNothingTwice) {
  OrderPayments payments;
  const auto tunnel = New<BaseOrderControllerData>();
  EXPECT_FALSE(payments.Paid(PaymentOf(tunnel, "tunnel_car"), 300s));
  payments.Forget();
  EXPECT_FALSE(payments.Paid(PaymentOf(tunnel, "tunnel_car"), 40s));
  EXPECT_FALSE(payments.Paid(PaymentOf(tunnel, "tunnel_car"), 299s + 500ms));
}

}  // namespace
}  // namespace Tidewell
