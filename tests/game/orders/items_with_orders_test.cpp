/*
 * Checks that an item with orders reports a customer's progress towards a gift from the counts in
 * the profile. The fixture gives the giver a config whose waiting state holds orders; the test
 * writes counts into the profile and reads them back through the controller of the item's active
 * state.
 */
#include "game/location_items/states/state.h"
#include "game/orders/items_with_orders/location_item_orders_controller.h"
#include "game/profile/locations/gift_counter_model.h"
#include "game/profile/models/update_model_command.h"
#include "tests/game/orders/order_test_support.h"

namespace Tidewell {
namespace {

// A castaway's raft in the town, whose customer is the shopper of the orders tests.
class ItemWithOrdersTest : public OrdersTest {
protected:
  void SetUp() override {
    OrdersTest::SetUp();
    SetContent("test/Views/raft.json", R"({ "base": "Views/Item", "sprite": "Art/Decorations/lantern",
      "components": [{ "$type": "LocationItemWithOrdersView", "$replaces": "ClickableView" }] })");
    SetContent("test/LocationItems/giver.json", R"({
      "$type": "PierLocationItemConfig", "_locationItemKind": "orders", "_startStateId": "waiting",
      "_visualSettings": { "_dimensions": [1, 1] },
      "_stateConfigs": [{ "$type": "LocationItemWithOrdersStateConfig", "_stateId": "waiting",
        "_viewReference": "Views/raft", "_customersConfig": ["Customers/test_shopper"],
        "_ordersLevelConfig": "Customers/test_levels", "_timeCostsConfig": "Customers/test_costs" }] })");
  }

  // Null when the active state is not one with orders, which the test asserts against before using
  // it.
  Ref<LocationItemOrdersController> Controller() const {
    const auto state = As<ILocationItemWithOrdersState>(_giver->ActiveState());
    return state ? state->OrdersController() : nullptr;
  }
};

// The gifts that a customer's orders count towards are the profile's, kept for each customer, not the item's own.
TEST_F(ItemWithOrdersTest, ACustomersGiftProgressIsTheProfilesCountForThatCustomer) {
  StartWithGiver();
  RunFor(1s);
  Await(UpdateModelCommand<IGiftCounterModel>([](const Ref<IGiftCounterModel>& counter) {
          counter->SetGiftCount("shopper", 2);
          counter->SetGiftCount("shopper_b", 1);
          // The count without a customer is set to 5, a value expected nowhere below, so reading
          // it by mistake would fail.
          counter->SetGiftCount(5);
        }).Execute());
  const auto controller = Controller();
  ASSERT_TRUE(controller);
  // The stranger has neither a count nor orders here, so both numbers are 0, while the shopper
  // stands at 2 of 3.
  for (const auto& [customer, counted] : {std::pair{"shopper", 2}, {"shopper_b", 1}, {"stranger", 0}}) {
    const auto progress = controller->GetCustomerGiftProgress(customer);
    EXPECT_EQ(progress.Counter, counted) << customer;
    // The customer is a plain character pointer, so it is made a string to compare the text and
    // not the address.
    EXPECT_EQ(progress.OrdersToGetGift, std::string(customer) == "stranger" ? 0 : 3) << customer;
  }
}

}  // namespace
}  // namespace Tidewell
