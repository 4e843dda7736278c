/*
 * Checks which events the orders provider raises, how it handles deadlines, and what reaches the
 * stored records. The fixture logs eight provider events in the sequence they fire, and tests
 * clear that log between steps so that each check sees its own step alone. The deadline and update
 * tests call the provider directly, while the exchange test goes through commands, which also
 * write the giver's records. The last test needs no provider and converts between an order, its
 * record and JSON.
 */
#include "base/text/format.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/model/basic_order.h"
#include "game/profile/items/order.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/game/orders/order_test_support.h"

namespace Tidewell {

class OrdersProviderTest : public OrdersTest {
protected:
  void SetUp() override {
    OrdersTest::SetUp();
    StartWithGiver();
    _customer = Await(LoadConfigCommand<CustomerConfig>("Customers/test_shopper").Execute());
    _wheat = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("wheat").Execute());
    // The handler captures the event pointer by value, because the loop variable changes with each
    // pass. The log holds addresses, which tell apart events of the same type.
    for (auto* event :
         {&Provider()->OrderCreatedEvent, &Provider()->OrderCompletedEvent, &Provider()->SkippedOrderCompletedEvent,
          &Provider()->OrderSkippedEvent, &Provider()->OrderExpiredEvent, &Provider()->SkippedOrderExpiredEvent,
          &Provider()->OrderExchangedEvent, &Provider()->OrderUpdatedEvent})
      _heard += event->Subscribe([this, event] { _events.push_back(event); });
  }

  // The order is not yet known to the provider or the giver; a test adds it itself. It asks for 2
  // wheat, a number that later sums build on.
  Ref<IOrder> NewOrder(OrderState state = OrderState::Idle) {
    auto order = New<BasicOrder>(_customer, "shopper", OrderType::Boat, state, 1, true, false);
    order->AddRequiredItem({_wheat, 2});
    return order;
  }
  static DateTime Now() { return ITimeService::Now(); }
  bool Heard(const Event<Ref<IOrder>>& event) const { return std::ranges::find(_events, &event) != _events.end(); }

  Ref<CustomerConfig> _customer;
  Ref<ItemConsumableConfig> _wheat;
  Subscriptions _heard;
  std::vector<const Event<Ref<IOrder>>*> _events;
};

TEST_F(OrdersProviderTest, APassedDeadlineExpiresInsideTheAddAndNoDeadlineNeverDoes) {
  const auto late = NewOrder();
  // The deadline has already passed, so both events must arrive before AddOrder returns, with no
  // time run in between. Created comes first, so listeners know the order before it expires.
  Provider()->AddOrder(late, Now() - 10s);
  EXPECT_EQ(_events,
            (std::vector<const Event<Ref<IOrder>>*>{&Provider()->OrderCreatedEvent, &Provider()->OrderExpiredEvent}));
  EXPECT_FALSE(late->EndOrderTimer());

  _events.clear();
  // The order's state picks the event: a skipped order expires through its own one.
  const auto skipped = NewOrder(OrderState::Skipped);
  Provider()->AddOrder(skipped, Now() - 1s);
  EXPECT_TRUE(Heard(Provider()->SkippedOrderExpiredEvent));

  _events.clear();
  // Both ends of the date range stand for no deadline. Read as a plain date, Min would lie in the
  // past and expire the order at once.
  for (const DateTime never : {DateTime::Min(), DateTime::Max()}) {
    const auto order = NewOrder();
    Provider()->AddOrder(order, never);
    EXPECT_FALSE(order->EndOrderTimer());
  }
  RunFor(10min);
  EXPECT_FALSE(Heard(Provider()->OrderExpiredEvent));
}

TEST_F(OrdersProviderTest, UpdatesTellTheStateTheyLeadTo) {
  const auto order = NewOrder(OrderState::Skipped);
  Provider()->AddOrder(order, DateTime::Min());
  _events.clear();
  // The new state is set before the update, which reads it from the order and is told only the
  // previous one. Skipped to Completed therefore raises the skipped variant of the completion
  // event.
  order->SetState(OrderState::Completed);
  Provider()->UpdateOrder(order, DateTime::Min(), OrderState::Skipped);
  EXPECT_EQ(_events, (std::vector<const Event<Ref<IOrder>>*>{&Provider()->OrderUpdatedEvent,
                                                             &Provider()->SkippedOrderCompletedEvent}));
  _events.clear();
  order->SetState(OrderState::Idle);
  // A return to Idle raises nothing beyond the update itself, and the future deadline gives the
  // order a timer.
  Provider()->UpdateOrder(order, Now() + 60s, OrderState::Completed);
  EXPECT_EQ(_events, (std::vector<const Event<Ref<IOrder>>*>{&Provider()->OrderUpdatedEvent}));
  EXPECT_TRUE(order->EndOrderTimer());
}

// A handler that gives an expiring order a new deadline keeps that deadline's timer.
TEST_F(OrdersProviderTest, AnExpiryThatRenewsTheDeadlineKeepsTheNewTimer) {
  const auto order = NewOrder();
  const auto renew = Provider()->OrderExpiredEvent.Subscribe([&](const Ref<IOrder>& expired) {
    if (expired == order) Provider()->UpdateOrder(order, Now() + 60s, OrderState::Idle);
  });
  Provider()->AddOrder(order, Now() + 5s);
  // The order expires at 5 s and the handler moves its deadline to about 65 s, so roughly 59 s
  // remain at 6 s. Clearing the timer after the handlers had run would lose the new one.
  RunFor(6s);
  ASSERT_TRUE(order->EndOrderTimer());
  EXPECT_GT(order->EndOrderTimer()->TimeLeft(), 50s);
  _events.clear();
  // Runs to about 66 s, just past the renewed deadline. The log was emptied before, so the event
  // heard is the second expiry.
  RunFor(60s);
  EXPECT_TRUE(Heard(Provider()->OrderExpiredEvent));
}

TEST_F(OrdersProviderTest, AnExchangeByPositionTakesTheOldOrderOut) {
  const auto old = NewOrder();
  Await(CreateOrderCommand(_giver, old).Execute());
  const auto other = NewOrder();
  Await(CreateOrderCommand(_giver, other).Execute());
  EXPECT_EQ(other->Position(), 1);

  const auto replacement = NewOrder();
  // The exchange names a position, not an id: the replacement takes over place 0, and the order at
  // place 1 is untouched.
  Await(ExchangeOrderCommand(_giver, 0, replacement).Execute());
  EXPECT_FALSE(Provider()->HasOrder(old->Id()));
  EXPECT_EQ(replacement->Position(), 0);
  EXPECT_EQ(Provider()->GetOrders(OrderType::Boat).size(), 2u);

  // Filling the new order writes its own record, and the other record stays as it was.
  Await(UpdateOrderCommand(_giver, replacement->Id(), true, true, DateTime::Min()).Execute());
  EXPECT_EQ(replacement->State(), OrderState::Completed);
  // Index 0 is the replacement's record and index 1 the other order's, so a write to the wrong
  // place would show in one of these two checks.
  EXPECT_TRUE(Records().at(0)->Complete);
  EXPECT_FALSE(Records().at(1)->Complete);
}

TEST_F(OrdersProviderTest, RecordsKeepTheirKeysAndLeaveOutWhatIsNotStored) {
  const auto order = NewOrder();
  order->SetPosition(2);
  // The id is made of type, running number and position. NextUid is one past the number this order
  // took, so no other order may be created in between: if it took 7, the id is Boat_7_2.
  EXPECT_EQ(order->Id(), Format("Boat_{0}_2", BasicOrder::NextUid() - 1));
  // The same good is added up under one key: 2 from NewOrder and 1 here are stored as 3.
  order->AddRequiredItem({_wheat, 1});
  order->AddGiveItem({_wheat, 5, false, true});
  Order record;
  order->FillOrder(record);
  EXPECT_EQ(record.Req.at("wheat"), 3);
  EXPECT_TRUE(record.Gives.empty());
  EXPECT_EQ(record.EndTime, 0);

  // A missing CanSkip reads as true, while a stored false is kept. The absent gives must not turn
  // into an empty key when the record is written back.
  const auto read = Order::FromJson(Json::Parse(R"({ "customer": "shopper", "req": { "wheat": 2 } })"));
  EXPECT_TRUE(read->CanSkip);
  EXPECT_FALSE(Order::FromJson(Json::Parse(R"({ "CanSkip": false })"))->CanSkip);
  EXPECT_FALSE(read->ToJson().Contains("gives"));
}

}  // namespace Tidewell
