#include "base/text/format.h"
#include "engine/scene/scene.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/orders/popups/customer_order_popup_model.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/orders/state/i_order_state.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A stored order of the tunnel, for a customer, that ends at a second of the server's clock.
std::string TunnelOrder(const std::string& customer, int64_t end) {
  return Format(R"({{"customer":"{0}","userLevel":1,"endTime":{1},"complete":false,"skipped":false,)"
                R"("req":{{"wheat":2}},"gives":{{"coins":4,"exp":1}},"CanSkip":true,"gift":false}})",
                customer, end);
}

class TunnelLegacyTest : public ItemsTest {
protected:
  static std::vector<Ref<IOrder>> Orders() {
    return Session::Provider::Get<IOrdersProvider>()->GetOrders(OrderType::Tunnel);
  }
};

// Older farms kept the tunnel's orders in the records of its bike and its car. They join the tunnel once, with the
// later of their ends and their customers exchanged.
TEST_F(TunnelLegacyTest, TheOrdersOfTheBikeAndTheCarJoinTheTunnelOnce) {
  constexpr int64_t Sooner = 4102444800;
  constexpr int64_t Later = Sooner + 600;
  StartWithState(Format(R"({{"locations":{{"town":{{"state":"started","location_items":{{)"
                        R"("910":{{"uid":"tunnel","col":31,"row":19,"state":"idle"}},)"
                        R"("911":{{"uid":"tunnel_bike","col":29,"row":30,"state":"idle","orders":[{0}]}},)"
                        R"("912":{{"uid":"tunnel_car","col":30,"row":30,"state":"idle","orders":[{1}]}}}}}}}}}})",
                        TunnelOrder("tunnel_bike", Sooner), TunnelOrder("tunnel_car", Later)));
  RunFor(2s);
  const auto joined = Orders();
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_EQ(joined.at(0)->Customer(), "tunnel_car");
  EXPECT_EQ(joined.at(1)->Customer(), "tunnel_bike");
  for (const auto& order : joined) {
    ASSERT_TRUE(order->EndOrderTimer());
    EXPECT_NEAR(std::chrono::duration<double>(order->EndOrderTimer()->TimeLeft()).count(),
                std::chrono::duration<double>(joined.at(1)->EndOrderTimer()->TimeLeft()).count(), 2.0);
  }

  SaveAndRestart();
  RunFor(2s);
  EXPECT_EQ(Orders().size(), 2u);
  const Json saved = SavedState()["locations"]["town"]["location_items"];
  const auto count = [](const Json& orders) { return orders.IsArray() ? orders.Items().size() : 0u; };
  EXPECT_EQ(count(saved["911"]["orders"]), 0u);
  EXPECT_EQ(count(saved["912"]["orders"]), 0u);
  EXPECT_EQ(count(saved["910"]["orders"]), 2u);
}

// What the tunnel gives out is the customer who waits now, whose time is the shorter; the one announced next is not.
TEST_F(TunnelLegacyTest, TheTunnelsOrderIsTheCustomerWhoWaits) {
  StartGame();
  RunFor(2s);
  const auto tunnel = As<IOrderState>(Item("tunnel")->ActiveState());
  ASSERT_TRUE(tunnel);
  const Ref<IOrder> waiting = tunnel->CurrentOrder();
  ASSERT_TRUE(waiting);
  EXPECT_EQ(waiting->State(), OrderState::Idle);
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 2u);
  const Ref<IOrder> next = orders.at(0) == waiting ? orders.at(1) : orders.at(0);
  ASSERT_TRUE(waiting->EndOrderTimer() && next->EndOrderTimer());
  EXPECT_LT(waiting->EndOrderTimer()->TimeLeft(), next->EndOrderTimer()->TimeLeft());
}

// Right after a delivery the tunnel takes no tap, so that the taps that filled the order open nothing over the next
// customer; once that while is over a tap opens the new customer's order.
TEST_F(TunnelLegacyTest, ATapRightAfterADeliveryOpensNothing) {
  StartGame();
  RunFor(2s);
  const auto tunnel = As<IOrderState>(Item("tunnel")->ActiveState());
  ASSERT_TRUE(tunnel && tunnel->CurrentOrder());
  const Ref<IOrder> first = tunnel->CurrentOrder();
  for (const auto& need : first->RequiredItems()) SetCount(need.ItemConsumableConfig->Uid(), need.Count);
  Player::Tap("item:tunnel");
  Player::Tap("CustomerOrderPopupModel/Body/Order/Send");
  RunFor(1s);
  Player::ExpectNo("CustomerOrderPopupModel");
  EXPECT_NE(tunnel->CurrentOrder(), first);
  // Straight at the tunnel, and the popup asked for though it may wait its turn behind the level the delivery
  // brought.
  const auto tap = [] { Item("tunnel")->RawState()->View()->ClickEvent().Invoke(); };
  const auto asked = [] {
    return Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(typeid(CustomerOrderPopupModel));
  };
  ASSERT_FALSE(asked());
  tap();
  RunFor(200ms);
  EXPECT_FALSE(asked()) << "a tap 1.2 s after the delivery";
  RunFor(500ms);
  tap();
  RunFor(200ms);
  EXPECT_TRUE(asked()) << "a tap 1.7 s after it";
}

// A skipped customer's speed-up may be pressed again on a bubble shown while the first press waits for the bank: it
// is charged once.
TEST_F(TunnelLegacyTest, ASecondSpeedUpWhileTheFirstPaysIsIgnored) {
  StartGame();
  RunFor(2s);
  Player::Tap("item:tunnel");
  for (int tap = 0; tap < 2; ++tap) Player::Tap("CustomerOrderPopupModel/Body/Order/Cancel");
  Player::ExpectNo("CustomerOrderPopupModel");
  RunFor(3s);
  Player::Tap("item:tunnel");
  Player::Expect("SpeedUpTimeBubbleModel");
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  ExpectASecondSpeedUpIgnored();
  Player::ExpectNo("OfferBankPopupModel");
}

}  // namespace
}  // namespace Tidewell
