/*
 * Runs a PaddlerOrderController over the orders of a giver item and checks which order is current,
 * what its record holds and when a delivered order is replaced. StartPaddler builds the controller
 * from live session services and test configs, so a test that needs stored orders or other content
 * must put them in place before calling it. Deliveries go through CompleteOrder, and RunFor then
 * moves the game on so that the wait can end. Rewards are not paid out here, only their reasons
 * are noted in _grantReasons.
 */
#include "game/core/time/i_time_service.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/model/basic_order.h"
#include "game/orders/model/used_predefined_orders_model.h"
#include "game/orders/paddler/paddler_order_controller.h"
#include "game/profile/items/order.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/game/orders/order_test_support.h"

namespace Tidewell {
namespace {

// A paddler on the test giver, whose customer asks for three wheat and comes back a minute after a delivery.
class PaddlerOrdersTest : public OrdersTest {
protected:
  void SetUp() override {
    OrdersTest::SetUp();
    StartWithGiver();
    SetCount("wheat", 30);
  }

  // The controller has already been started when it is returned, so callers read CurrentOrder
  // right away. Each call loads the configs again and makes another controller on the same giver,
  // which lets one test run two paddler types side by side.
  Ref<PaddlerOrderController> StartPaddler(OrderType type = OrderType::Paddler) {
    const auto data = New<PaddlerOrderControllerData>();
    data->OrdersService = Provider();
    data->ProfileService = ProfileServiceUtility::Service();
    data->TimeService = Session::Service::Get<ITimeService>();
    data->LevelProvider = Session::Provider::Get<IUserLevelProvider>();
    // Records added to the giver's model before this point are the ones the controller starts
    // from.
    data->ActiveOrders = _giver->Model()->Orders();
    data->GetUsedPredefinedOrders = [] { return ProfileServiceUtility::GetModel<IUsedPredefinedOrdersModel>(); };
    data->CustomerConfigs = {Await(LoadConfigCommand<CustomerConfig>("Customers/test_shopper").Execute())};
    data->OrdersLevelConfig = Await(LoadConfigCommand<OrdersLevelConfig>("Customers/test_levels").Execute());
    data->ProcessAttachments = [this](std::vector<Ref<IItemConsumableAttachment>>, const std::string& reason,
                                      ConsumableChangeReason) { _grantReasons.push_back(reason); };
    const auto paddler = New<PaddlerOrderController>(_giver, type, data);
    Await(paddler->Start());
    return paddler;
  }
};

TEST_F(PaddlerOrdersTest, APaddlerComesWithOneOrderAndAfterADeliveryReturnsWithANewOne) {
  const auto paddler = StartPaddler();
  ASSERT_TRUE(paddler->CurrentOrder);
  ASSERT_EQ(Records().size(), 1u);
  // The id is copied out because CurrentOrder is a different order once the wait is over.
  const std::string first = paddler->CurrentOrder->Id();
  Await(paddler->TryAddOrders());
  EXPECT_EQ(Records().size(), 1u) << "a level-up with an order open adds none";

  paddler->CompleteOrder(first, {}, {});
  // One second is enough for the delivery to settle but far short of the minute's wait, so the
  // completed order is still the current one. The wheat goes from 30 to 27.
  RunFor(1s);
  EXPECT_EQ(Count("wheat"), 27);
  EXPECT_EQ(paddler->CurrentOrder->State(), OrderState::Completed);
  EXPECT_EQ(_grantReasons, std::vector<std::string>{"order"});

  // With the second above this makes 61 seconds since the delivery, just past the wait.
  RunFor(60s);
  ASSERT_TRUE(paddler->CurrentOrder);
  EXPECT_NE(paddler->CurrentOrder->Id(), first);
  EXPECT_EQ(paddler->CurrentOrder->State(), OrderState::Idle);
  EXPECT_EQ(Records().size(), 1u) << "the new order takes the old one's place";
  EXPECT_FALSE(Records().at(0)->Complete);
}

TEST_F(PaddlerOrdersTest, TheLowerOfTwoStoredOrdersIsCurrentAndAnotherPaddlersOrdersChangeNothing) {
  for (int position = 0; position < 2; ++position) {
    const auto record = New<Order>();
    record->Customer = "shopper";
    // The two records differ in their need, 2 wheat at position 0 and 3 at position 1.
    record->Req["wheat"] = 2 + position;
    _giver->Model()->AddOrder(record);
  }
  const auto paddler = StartPaddler();
  ASSERT_TRUE(paddler->CurrentOrder);
  EXPECT_EQ(paddler->CurrentOrder->Position(), 0);

  // The second controller shares the giver and its records, so the checks after it show that its
  // start neither moves the first paddler's current order nor changes that order's type.
  const auto other = StartPaddler(OrderType::Paddler2);
  EXPECT_EQ(paddler->CurrentOrder->Position(), 0);
  EXPECT_EQ(paddler->CurrentOrder->GetOrderType(), OrderType::Paddler);
  EXPECT_EQ(other->CurrentOrder->GetOrderType(), OrderType::Paddler2);
}

TEST_F(PaddlerOrdersTest, ADeliveredOrderWhoseWaitEndedWhileTheGameWasClosedIsReplacedAtTheLoad) {
  const auto record = New<Order>();
  record->Customer = "shopper";
  record->Req["wheat"] = 3;
  record->Complete = true;
  // A delivered record whose end lies ten seconds back has nothing left to wait for, so the start
  // replaces it.
  record->EndTime = ITimeService::Now().UnixSeconds() - 10;
  _giver->Model()->AddOrder(record);
  const auto paddler = StartPaddler();
  RunFor(1s);
  ASSERT_TRUE(paddler->CurrentOrder);
  EXPECT_EQ(paddler->CurrentOrder->State(), OrderState::Idle);
  // The provider must list the new order alone, without the expired one beside it.
  EXPECT_EQ(Provider()->GetOrders(OrderType::Paddler).size(), 1u);
}

// A row without a wait brings the paddler back at once: the delivered order expires inside its own update, and the
// record keeps the order that took its place, not the delivered one written over it.
TEST_F(PaddlerOrdersTest, ADeliveryWithoutAWaitIsReplacedAtOnceAndTheRecordKeepsTheNewOrder) {
  // The single row covers level 1 with one order, and its _arriveDelay of 0 is what removes the
  // wait.
  SetContent("test/Customers/test_levels.json", R"({ "$type": "OrdersLevelConfig", "OrdersByLevels": [
    { "_level": 1, "_ordersNumber": 1, "_maxCost": 1000, "_recreateSkipedTime": 300, "_arriveDelay": 0 }] })");
  RestartGame();
  // The giver is looked up again after the restart, because StartPaddler hands _giver and its
  // model's orders to the controller.
  _giver = Item("giver");
  const auto paddler = StartPaddler();
  const std::string first = paddler->CurrentOrder->Id();
  paddler->CompleteOrder(first, {}, {});
  RunFor(1s);
  ASSERT_TRUE(paddler->CurrentOrder);
  EXPECT_NE(paddler->CurrentOrder->Id(), first);
  EXPECT_EQ(paddler->CurrentOrder->State(), OrderState::Idle);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_FALSE(Records().at(0)->Complete) << "the record holds the delivered order again";
  // An end time of 0 goes with an open order, so no deadline of the delivered one is left in the
  // record.
  EXPECT_EQ(Records().at(0)->EndTime, 0);
}

}  // namespace
}  // namespace Tidewell
