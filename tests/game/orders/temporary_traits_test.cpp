/*
 * Checks that event tokens are added to boat orders and to the chain gift while a decoration event
 * runs, and that they stay out of the stored records. The fixture replaces the customer, balance
 * and location content before the game starts, then starts a boat whose orders the tests read
 * through Slot and deliver through Fill. StartDecorationEvent switches the event on in the middle
 * of a test, so the same boat is seen both without and with it. Keys reads the tokens an order
 * offers, while Paid tells what was really granted.
 */
#include <algorithm>

#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/orders/commands/order_extensions.h"
#include "game/profile/items/order.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "tests/game/orders/order_test_support.h"

namespace Tidewell {

namespace {

// The shopper's orders also pay keys, one for every ten coins or part of them, while a decoration event runs, and its
// chain gift four more.
class TemporaryTraitsTest : public OrdersTest {
protected:
  void SetUp() override {
    OrdersTest::SetUp();
    // Equal minimum and maximum values leave no chance in the multipliers or in the need of three
    // wheat, and every third delivery brings the chain gift.
    SetContent("test/Customers/test_shopper.json", R"({
      "$type": "CustomerConfig", "CustomerTypes": ["shopper"], "OrdersToGetGift": 3, "_expirationTime": 600,
      "MinPriceMultiplier": 1, "MaxPriceMultiplier": 1, "MinExperienceMultiplier": 1, "MaxExperienceMultiplier": 1,
      "_traits": [
        { "$type": "TemporaryItemsTrait", "_balanceConfig": "Decoration/test_balance", "_config": "Consumables/chest_key" },
        { "$type": "TemporaryChainRewardTrait", "_itemConfig": "Consumables/chest_key", "_chainRewardCount": 4 }],
      "_orderItems": [{ "$type": "OrderItems", "_level": 1, "_minNumber": 1, "_maxNumber": 1,
                        "_itemsQuantities": [{ "_minNumber": 3, "_maxNumber": 3, "_types": ["Consumables/wheat"] }] }] })");
    // The multiplier is the number of coins per key, rounded up. For 25 coins, levels 1 to 4 give
    // 3 keys and levels from 5 on give 9.
    SetContent("test/Decoration/test_balance.json", R"({ "$type": "DecorationEventBalance", "_levelRanges": [
      { "_minLevel": 1, "_maxLevel": 4, "_multiplier": 10 }, { "_minLevel": 5, "_maxLevel": 99, "_multiplier": 3 }] })");
    SetContent("test/Locations/deco_isle.json",
               R"({ "$type": "DecorationLocationConfig", "_locationType": "DecorationLocation",
      "_version": 1, "_locationDescriptionConfig": { "$type": "EventLocationDescriptionConfig",
        "_locationType": "DecorationLocation", "_locationUid": "deco_isle" },
      "_startMaps": [{ "_uid": "deco_isle_a" }],
      "_maps": [{ "_uid": "deco_isle_a", "_locationPrefabReference": "Town/Map" }] })");
    StartWithGiver();
    SetCount("wheat", 30);
    _boat = StartBoat();
    _key = Await(LoadConsumableConfigCommand<ItemConsumableConfig>("chest_key").Execute());
  }

  // The Uid must match the location content set in SetUp. The event began an hour ago and has a
  // day left, so it keeps running through the few seconds a test plays.
  void StartDecorationEvent() {
    auto data = New<EventLocationData>();
    data->Uid = "deco_isle";
    data->Id = "deco_isle_run_1";
    data->LocationType = LocationType::DecorationLocation;
    data->StartTime = ITimeService::Now() - 1h;
    data->EndTime = ITimeService::Now() + 24h;
    Await(Session::Provider::Get<IEventLocationsProvider>()->StartEventLocation(data));
    Message::Location::Event::LocationsUpdated::Publish();
    RunFor(1s);
  }

  // Gives null when no order holds the position. Fill and the tests use the result directly, so
  // they need a position that is taken.
  Ref<IOrder> Slot(int position) const {
    for (const auto& order : _boat->GetOrders())
      if (order->Position() == position) return order;
    return nullptr;
  }
  // Delivers the order and then expires it, so that a new one stands at the same position when
  // this returns. Three calls in a row on one position therefore make a full chain.
  void Fill(int position) {
    _boat->CompleteOrder(Slot(position)->Id(), {}, {});
    RunFor(1s);
    _boat->ExpireCompletedOrders();
    RunFor(1s);
  }

  // An order without the token counts as 0, so the tests can compare numbers whether or not the
  // event runs.
  int Keys(const Ref<IOrder>& order) const {
    const auto& gives = order->GiveItems();
    const auto found = std::ranges::find(gives, _key, &ConsumableInfo::ItemConsumableConfig);
    return found == gives.end() ? 0 : found->Count;
  }

  Ref<BoatOrdersController> _boat;
  Ref<ItemConsumableConfig> _key;
};

TEST_F(TemporaryTraitsTest, OrdersPayTheEventsTokensOnlyWhileItRunsAndNeverStoreThem) {
  ASSERT_EQ(_boat->GetOrders().size(), 2u);
  for (const auto& order : _boat->GetOrders()) EXPECT_EQ(Keys(order), 0);

  StartDecorationEvent();
  for (const auto& order : _boat->GetOrders()) {
    // The orders were made before the event, so their keys are worked out from the coins they
    // already pay. Adding 9 before the division rounds up: 30 coins give 39 / 10 = 3, and 31 give
    // 40 / 10 = 4.
    const int coins = OrderExtensions::GetCoinReward(*order);
    ASSERT_GT(coins, 0);
    EXPECT_EQ(Keys(order), (coins + 9) / 10) << coins;
  }
  // The orders offer keys at this moment, yet their records must not hold them, or the tokens
  // would outlive the event.
  for (const auto& record : Records()) EXPECT_FALSE(record->Gives.contains("chest_key"));

  // An order made while the event runs has them from the start, at the level's rate.
  SetCount("level", 5);
  // The level is raised first, so the replacement is made at level 5, where the rate is 3: 20
  // coins give 22 / 3 = 7 keys.
  Fill(0);
  const Ref<IOrder> fresh = Slot(0);
  EXPECT_EQ(Keys(fresh), (OrderExtensions::GetCoinReward(*fresh) + 2) / 3);
}

TEST_F(TemporaryTraitsTest, TheChainGiftBringsTheEventsTokensOnlyWhileItRuns) {
  const auto fillThree = [&] {
    for (int fill = 0; fill < 3; ++fill) Fill(0);
  };
  fillThree();
  EXPECT_EQ(std::ranges::count(_grantReasons, "boat_chain"), 1);
  EXPECT_EQ(Paid("chest_key"), 0);

  StartDecorationEvent();
  // Only the granted items are cleared. The reasons carry on from the first chain, which is why
  // two gifts are counted below.
  _granted.clear();
  int fromOrders = 0;
  for (int fill = 0; fill < 3; ++fill) {
    // The keys are read before the delivery, since Fill puts another order in the slot.
    fromOrders += Keys(Slot(0));
    Fill(0);
  }
  EXPECT_EQ(std::ranges::count(_grantReasons, "boat_chain"), 2);
  // The chain gift adds its _chainRewardCount of 4 to what the three orders paid.
  EXPECT_EQ(Paid("chest_key"), fromOrders + 4);
}

}  // namespace
}  // namespace Tidewell
