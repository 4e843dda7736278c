/*
 * Checks how orders are made, what they pay, and how quest nodes place them or react to them. The
 * fixtures lay test content over the game's own and start it. A boat then takes the customer's
 * fixed orders first and draws others once these are used up, with the number used kept in the
 * profile. The node tests load stored actions and triggers, then run them or publish the messages
 * they listen to. The last test needs no game and checks the level rows and the gift chance
 * directly.
 */
#include "base/stored/stored_copier.h"
#include "base/text/format.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/model/basic_order.h"
#include "game/orders/model/used_predefined_orders_model.h"
#include "game/orders/narrative/order_nodes.h"
#include "game/orders/orders_messages.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/game/orders/order_test_support.h"

namespace Tidewell {

// The shopper of these tests has fixed orders at level 1: three wheat, then five corn that pay three diamonds.
class OrderGenerationTest : public OrdersTest {
protected:
  void SetUp() override {
    OrdersTest::SetUp();
    // Stored counts are negative, and an order asks for the positive amount: -3 means three wheat.
    // The entry of level 1 serves up to level 9 and draws one good, two pieces of wheat; the entry
    // of level 10 draws two goods of fifty each. The rule for the good held most asks for half of
    // the stock and is set for levels 5 to 6 only.
    SetContent("test/Customers/test_shopper.json", R"({
      "$type": "CustomerConfig", "CustomerTypes": ["shopper"],
      "MinPriceMultiplier": 1, "MaxPriceMultiplier": 1, "MinExperienceMultiplier": 1, "MaxExperienceMultiplier": 1,
      "_orderItems": [
        { "$type": "OrderItems", "_level": 1, "_minNumber": 1, "_maxNumber": 1,
          "_itemsQuantities": [{ "_minNumber": 2, "_maxNumber": 2, "_types": ["Consumables/wheat"] }],
          "_predefinedOrders": [
            { "$type": "PredefinedOrder", "_orders": [{ "_item": "Consumables/wheat", "_count": -3 }] },
            { "$type": "PredefinedOrder", "_orders": [{ "_item": "Consumables/corn", "_count": -5 }],
              "_consumableAttachments": [{ "$type": "ItemConsumableAttachment", "_consumableConfig": "Consumables/diamond",
                                           "_count": 3 }] }] },
        { "$type": "OrderItems", "_level": 10, "_minNumber": 2, "_maxNumber": 2,
          "_itemsQuantities": [{ "_minNumber": 50, "_maxNumber": 50, "_types": ["Consumables/wheat", "Consumables/corn"] }] }],
      "MaxConsumableOrderLogic": { "_storageKind": { "_flags": 4 }, "_minPercent": 0.5, "_maxPercent": 0.5,
                                   "_frequencyByLevel": [{ "_minLevel": 5, "_maxLevel": 6, "_frequency": 1 }] } })");
    StartWithGiver();
    _wheat = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("wheat").Execute());
    _corn = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("corn").Execute());
  }

  // Gives the count of the first entry for the good, or 0 when the order doesn't ask for it.
  static int Required(const Ref<IOrder>& order, const std::string& uid) {
    for (const auto& entry : order->RequiredItems())
      if (entry.ItemConsumableConfig->Uid() == uid) return entry.Count;
    return 0;
  }

  Ref<ItemConsumableConfig> _wheat;
  Ref<ItemConsumableConfig> _corn;
};

TEST_F(OrderGenerationTest, PredefinedOrdersComeFirstEachOnceAndPayTheirPricesOrTheirAttachments) {
  const auto boat = StartBoat();
  const auto orders = boat->GetOrders();
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(Required(orders[0], "wheat"), 3);
  EXPECT_EQ(OrderExtensions::GetCoinReward(*orders[0]), 3 * _wheat->SellPrice());
  EXPECT_EQ(OrderExtensions::GetXpReward(*orders[0]), 3 * _wheat->OrderExperience());
  EXPECT_EQ(Required(orders[1], "corn"), 5);
  EXPECT_EQ(OrderExtensions::GetRewardAmount(*orders[1], "diamond"), 3);
  // The attachment takes the place of the usual pay: five corn would sell for coins, but this
  // order brings the three diamonds and no coins.
  EXPECT_EQ(OrderExtensions::GetCoinReward(*orders[1]), 0);
  // Used fixed orders are counted for the customer and the level of the entry, not the player's
  // level. That is why level 4 below still finds them used under 1 and has nothing under 4.
  EXPECT_EQ(Model<IUsedPredefinedOrdersModel>()->GetCount("shopper", 1), 2);

  // Used up, they give way to drawn orders, also at a later level of the same entry.
  SetCount("level", 4);
  Await(boat->TryAddOrders());
  const auto drawn = boat->GetOrders().back();
  EXPECT_EQ(Required(drawn, "wheat"), 2);
  EXPECT_EQ(Model<IUsedPredefinedOrdersModel>()->GetCount("shopper", 1), 2);
  EXPECT_EQ(Model<IUsedPredefinedOrdersModel>()->GetCount("shopper", 4), 0);
}

TEST_F(OrderGenerationTest, ADrawnOrderStaysWithinTheLevelsMostCoinsAndAsksForTheCropHeldMostThatSells) {
  SetCount("level", 10);
  // The second half of this test drops to level 5, which falls back on the entry of level 1. Its
  // two fixed orders are marked as used here, or they would come before the drawn one.
  Await(UpdateModelCommand<IUsedPredefinedOrdersModel>([](auto used) { used->SetCount("shopper", 1, 2); }).Execute());
  // Fifty of each would pay far more than the level allows: the goods are cut to fit.
  SetContent("test/Customers/test_levels.json", R"({ "$type": "OrdersLevelConfig", "OrdersByLevels": [
      { "_level": 1, "_ordersNumber": 1, "_maxCost": 40, "_recreateSkipedTime": 300, "_arriveDelay": 60 }] })");
  // Held most of all, but sold for nothing: no order asks for it.
  SetContent("test/Consumables/test_pebble.json",
             R"({ "$type": "ItemConsumableConfig", "_storageKind": { "_flags": 4 } })");
  // The boat is made again after the restart, so its orders are drawn from the content just set;
  // the giver must be fetched again too.
  RestartGame();
  _giver = Item("giver");
  const auto boat = StartBoat();
  const auto order = boat->GetOrders().at(0);
  EXPECT_LE(OrderExtensions::GetCoinReward(*order), 40);
  // The cut must not go further than needed: what is left under the limit is less than one piece
  // of the dearer good. If that good sold for 6, the pay would have to lie between 35 and 40.
  EXPECT_GT(OrderExtensions::GetCoinReward(*order), 40 - std::max(_wheat->SellPrice(), _corn->SellPrice()));

  SetCount("level", 5);
  SetCount("wheat", 31);
  SetCount("corn", 9);
  SetCount("test_pebble", 50);
  boat->SkipOrder(order->Id());
  boat->SpeedUpOrder(order->Id());
  // This outlasts the row's wait of 300 seconds, so a new order is there even if the speed-up did
  // not go through.
  RunFor(301s);
  const auto share = boat->GetOrders().at(0);
  // Half of 31 wheat is 15.5, rounded to 16. Wheat wins over the 9 corn, and the 50 pebbles are
  // passed over because they bring no coins.
  EXPECT_EQ(Required(share, "wheat"), 16);
  EXPECT_EQ(OrderExtensions::GetCoinReward(*share), 16 * _wheat->SellPrice());
}

// The order nodes that quests place, as the stored graphs hold them.
class OrderNodesTest : public OrdersTest {
protected:
  void SetUp() override {
    OrdersTest::SetUp();
    SetContent("test/Actions/test_create.json", R"({
      "$type": "CreateOrderAction", "_locationItemConfig": "LocationItems/giver", "_userLevel": 2,
      "_customerConfig": "Customers/test_shopper", "_orderType": "Boat", "_disableSkipOrder": true,
      "_orderItems": [{ "ItemConsumableConfig": "Consumables/wheat", "Count": -3 }],
      "_givesCoins": { "ItemConsumableConfig": "Consumables/coin", "Count": 5 } })");
    SetContent("test/Actions/test_sold.json",
               R"({ "$type": "OrderSellTrigger", "_checkOrderType": true, "_orderTypes": ["Tunnel"] })");
    SetContent("test/Actions/test_sold_any.json", R"({ "$type": "OrderSellTrigger" })");
    SetContent("test/Actions/test_gift.json",
               R"({ "$type": "CollectedOrderGiftTrigger", "_customerType": "shopper" })");
    SetContent("test/Actions/test_reward.json",
               R"({ "$type": "CollectRewardOrdersBoatTrigger", "_mustHaveGift": true })");
    StartWithGiver();
    _wheat = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("wheat").Execute());
  }

  template <class T>
  Ref<T> Node(const std::string& address, int* raises = nullptr) {
    // Works on a copy, so that the callback and the trigger's own counting stay with this node and
    // do not reach the loaded config.
    const Ref<T> node = DeepCopy(Await(LoadConfigCommand<T>(address).Execute()));
    // Only triggers take a callback. It writes through the pointer, so a trigger must be given a
    // counter, while an action can leave it null. It is set before Initialize, so that a raise
    // during the start is counted as well.
    if constexpr (std::is_base_of_v<ITrigger, T>) node->SetCallback([raises] { ++*raises; });
    NodeExtensions::Initialize(node, New<SharedData>());
    return node;
  }

  Ref<ItemConsumableConfig> _wheat;
};

TEST_F(OrderNodesTest, CreateOrderActionTakesTheFirstPlaceAndItsFormerOrderLeaves) {
  const auto boat = StartBoat();
  // Kept before the action runs, since afterwards position 0 holds the placed order.
  const auto former = boat->GetOrders().at(0);
  Node<CreateOrderAction>("Actions/test_create")->Run();
  RunFor(1s);

  const auto placed = boat->GetOrders().at(0);
  EXPECT_FALSE(Provider()->HasOrder(former->Id()));
  // Still two: the placed order takes over the position instead of pushing the others along.
  EXPECT_EQ(boat->GetOrders().size(), 2u);
  EXPECT_FALSE(placed->CanSkip());
  EXPECT_EQ(placed->RequiredItems().at(0).Count, 3);
  EXPECT_EQ(OrderExtensions::GetXpReward(*placed), 3 * _wheat->OrderExperience());
  // The coins named in the action come on top of the price of the goods, 5 more than three wheat
  // sell for. The experience above has no such addition.
  EXPECT_EQ(OrderExtensions::GetCoinReward(*placed), 3 * _wheat->SellPrice() + 5);
  EXPECT_FALSE(Records().at(0)->CanSkip);
}

TEST_F(OrderNodesTest, TriggersFireOnTheirOrdersOnly) {
  int tunnelSales = 0, anySales = 0, gifts = 0, giftRewards = 0;
  const auto sold = Node<OrderSellTrigger>("Actions/test_sold", &tunnelSales);
  const auto any = Node<OrderSellTrigger>("Actions/test_sold_any", &anySales);
  const auto gift = Node<CollectedOrderGiftTrigger>("Actions/test_gift", &gifts);
  const auto reward = Node<CollectRewardOrdersBoatTrigger>("Actions/test_reward", &giftRewards);
  int valueAtRaise = 0;
  // Replaces the callback set by Node, so it must count the raise itself. It also notes the value
  // during the raise, because the trigger is back at 0 by the time the messages have been
  // published.
  any->SetCallback([&] {
    ++anySales;
    valueAtRaise = any->Value();
  });

  const auto order = New<BasicOrder>(nullptr, "shopper", OrderType::Boat, OrderState::Completed, 1, true, false);
  Message::LocationItem::Order::GiveItems::Publish(OrderCategoryId{}, order);
  Message::LocationItem::Order::CollectGift::Publish(OrderCategoryId{}, "shopper", OrderType::Boat);
  Message::LocationItem::Order::CollectReward::Publish(false);
  Message::LocationItem::Order::CollectReward::Publish(true);
  // The published order is a boat's, while this trigger checks the type and accepts the tunnel's
  // only. The one without a check takes it.
  EXPECT_EQ(tunnelSales, 0);
  EXPECT_EQ(anySales, 1);
  EXPECT_EQ(valueAtRaise, 1);
  EXPECT_EQ(any->Value(), 0);
  EXPECT_EQ(gifts, 0);
  // Two rewards were published, one without a gift and one with; the trigger asks for a gift, so
  // only the second counts.
  EXPECT_EQ(giftRewards, 1);
  EXPECT_TRUE(OrderAvailableForLensTrait().IsAvailable());
}

}  // namespace Tidewell

namespace Tidewell {

TEST(OrderConfigsTest, LevelBracketsAndGiftChancesFollowTheirRows) {
  OrdersLevelConfig levels;
  for (const int level : {1, 5, 10}) levels.OrdersByLevels.push_back({level, level});
  // The row found is the highest that does not lie above the level: 4 still uses row 1, 9 uses row
  // 5, and 99 stays on row 10. Below the first row there is none, written here as -1.
  const std::pair<int, int> brackets[] = {{0, -1}, {4, 1}, {5, 5}, {9, 5}, {99, 10}};
  for (const auto& [level, row] : brackets) {
    const OrderByLevel* found = levels.GetOrdersByLevel(level);
    EXPECT_EQ(found ? found->Level() : -1, row) << level;
  }
  // The chance falls evenly from 1 with nothing held to the lowest chance at the limit of ten, and
  // stays there. With 5 held it is 1 - 0.8 * 5 / 10 = 0.6; with 40 it is still 0.2.
  const std::pair<int, float> chances[] = {{0, 1.0f}, {5, 0.6f}, {10, 0.2f}, {40, 0.2f}};
  for (const auto& [held, chance] : chances)
    EXPECT_NEAR(GivesProbabilityDependsFromQuantity::DropProbability(held, 0.2f, 10), chance, 1e-6) << held;
}

}  // namespace Tidewell
