/*
 * Checks that the order records kept with the giver come back from a restart in their old
 * sequence, and that records the content can no longer resolve stay as they were. The fixture puts
 * three orders on the giver; a test then takes the saved JSON, restarts the game, fetches the
 * giver again and starts a new boat controller on it. The comparisons use the JSON text of the
 * records, so a changed value fails as well as a lost one.
 */
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/model/basic_order.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/game/orders/order_test_support.h"

namespace Tidewell {

class OrderRecordsTest : public OrdersTest {
protected:
  void SetUp() override {
    OrdersTest::SetUp();
    StartWithGiver();
    // The first controller fills the boat to the two orders of the level 1 row, so the order
    // created below lands at index 2.
    StartBoat();
    // A third order asks for corn before wheat.
    const auto customer = Await(LoadConfigCommand<CustomerConfig>("Customers/test_shopper").Execute());
    const auto order = New<BasicOrder>(customer, "shopper", OrderType::Boat, OrderState::Idle, 1, true, false);
    order->AddRequiredItem({Await(LoadConsumableConfigCommand<ItemConsumableConfig>("corn").Execute()), 1});
    order->AddRequiredItem({Await(LoadConsumableConfigCommand<ItemConsumableConfig>("wheat").Execute()), 2});
    Await(CreateOrderCommand(_giver, order).Execute());
  }

  // Returns a pointer into the given state: edits through it change that state, which must outlive
  // it. The path runs through the giver's item id, so _giver has to be set, and the records must
  // exist because each step is dereferenced at once.
  Json* StoredOrders(Json& state) const {
    return state.Find("locations")
        ->Find("town")
        ->Find("location_items")
        ->Find(std::to_string(_giver->Model()->ItemId()))
        ->Find("orders");
  }

  static std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const JsonMember& member : object.Members()) keys.push_back(member.Key);
    return keys;
  }

  static std::vector<std::string> Required(const Ref<IOrder>& order) {
    std::vector<std::string> uids;
    for (const auto& entry : order->RequiredItems()) uids.push_back(entry.ItemConsumableConfig->Uid());
    return uids;
  }
};

TEST_F(OrderRecordsTest, TheServerKeepsTheRecordsInTheirOrderOverARestart) {
  Json saved = SavedState();
  ASSERT_EQ(StoredOrders(saved)->Size(), 3u);
  EXPECT_EQ(Keys(*StoredOrders(saved)->Items().at(2).Find("req")), (std::vector<std::string>{"corn", "wheat"}));

  SaveAndRestart();
  _giver = Item("giver");
  // Three restored orders already exceed the two that the level asks for, so starting the boat
  // adds none.
  const auto boat = StartBoat();
  ASSERT_EQ(boat->GetOrders().size(), 3u);
  EXPECT_EQ(Required(boat->GetOrders().at(2)), (std::vector<std::string>{"corn", "wheat"}));
  Json now = SavedState();
  EXPECT_EQ(StoredOrders(now)->ToText(), StoredOrders(saved)->ToText());
}

// An order of a customer or of goods that the content has lost keeps its place, and is not written over.
TEST_F(OrderRecordsTest, LostCustomersAndGoodsLeaveTheirRecordsAlone) {
  Json saved = SavedState();
  Json& orders = *StoredOrders(saved);
  orders.Items().at(0).Set("customer", Json("nobody"));
  orders.Items().at(1).Set("req", Json::Parse(R"({"ghost": 4})"));
  // The plain gives go too, which leaves the unknown good as the one thing this record gives.
  orders.Items().at(1).Remove("gives");
  orders.Items().at(1).Set("givesVector", Json::Parse(R"({"phantom": 3})"));
  orders.Items().at(2).Set("req", Json::Parse(R"({"corn": 1, "ghost": 1, "wheat": 2})"));
  // Copied after the edits, as the text that the records must still have at the end.
  Json damaged = saved;
  Server().SetPlayerState(saved);
  RestartGame();
  _giver = Item("giver");
  const auto boat = StartBoat();
  TakeErrors();

  // One order stands at its old place without the lost good, and a new one tops the boat up after all three.
  const auto shown = boat->GetOrders();
  // Only record 2 can be shown, one short of the level's two, so one order is made. Its place is 3
  // and not 0, because the unshown records still hold 0 and 1.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown.at(0)->Position(), 2);
  EXPECT_EQ(Required(shown.at(0)), (std::vector<std::string>{"corn", "wheat"}));
  EXPECT_EQ(shown.at(1)->Position(), 3);

  Json now = SavedState();
  // Stops at three, since the record after them belongs to the new order.
  for (size_t position = 0; position < 3; ++position)
    EXPECT_EQ(StoredOrders(now)->Items().at(position).ToText(), StoredOrders(damaged)->Items().at(position).ToText());
}

}  // namespace Tidewell
