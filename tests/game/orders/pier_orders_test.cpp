#include "game/core/session/session.h"
#include "game/orders/boat/boat_orders_controller.h"
#include "game/orders/provider/i_orders_provider.h"
#include "server/local_server.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {

// The town's own pier, as a newcomer finds it.
class PierOrdersTest : public ItemsTest {
protected:
  void StartInCohort(std::vector<std::string> cohorts) {
    BeginGame();
    Server().Server().SetAbTests(std::move(cohorts));
    RunUntilLaunched();
    SetCount("wheat", 40);
    SetCount("corn", 40);
    RunFor(3s);
  }

  // Trades the first order, and answers the coins that came without a further tap.
  int TradeAndWait() {
    const int before = Count("coin");
    Player::Tap("item:wooden_pier");
    RunFor(1s);
    Player::Tap("PierPopupModel/Body/Side/Open/Trade");
    RunFor(4s);
    return Count("coin") - before;
  }

  static std::vector<Ref<IOrder>> BoatOrders() {
    auto orders = Session::Provider::Get<IOrdersProvider>()->GetOrders(OrderType::Boat);
    std::ranges::sort(orders, {}, [](const Ref<IOrder>& order) { return order->Position(); });
    return orders;
  }

  static Json* Records(Json& state) { return state.Find("locations")->Find("town")->Find("location_items"); }
};

// A farm saved by a client that kept the boat's orders only in the boat's own record opens with those orders.
TEST_F(PierOrdersTest, TheOrdersOfTheLegacyBoatRecordComeBack) {
  StartGame();
  RunFor(3s);
  Json saved = SavedState();
  Records(saved)->Find("900")->Remove("orders");
  Records(saved)->Find("901")->Set("orders", Json::Parse(R"([{"customer": "boat_sailor", "userLevel": 1, "endTime": 0,
      "req": {"egg": 4}, "gives": {"coins": 30, "exp": 20}, "CanSkip": true}])"));
  Server().SetPlayerState(saved);
  RestartGame();
  RunFor(3s);

  const auto orders = BoatOrders();
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0]->Customer(), "boat_sailor");
  EXPECT_EQ(orders[0]->RequiredItems().at(0).Count, 4);
  // The pier's own record takes them up, and the boat's keeps what the pier now holds.
  Json now = SavedState();
  EXPECT_EQ((*Records(now)->Find("900"))["orders"].Size(), 2u);
  EXPECT_EQ((*Records(now)->Find("901"))["orders"].ToText(), (*Records(now)->Find("900"))["orders"].ToText());
}

// In the cohort of the updated tutorial the boat pays as soon as it has left with the goods; elsewhere a tap on the
// boat that has come back brings the pay.
TEST_F(PierOrdersTest, TheUpdatedTutorialsCohortIsPaidOnceTheBoatHasLeft) {
  StartInCohort({"updated_tutorial:1"});
  EXPECT_GT(TradeAndWait(), 0);
  EXPECT_EQ(BoatOrders().at(0)->State(), OrderState::Idle);
}

TEST_F(PierOrdersTest, OutsideTheCohortTheFilledOrderWaitsForATap) {
  StartInCohort({});
  EXPECT_EQ(TradeAndWait(), 0);
  EXPECT_EQ(BoatOrders().at(0)->State(), OrderState::Completed);
}

// While the boat is away with a filled order, a tap on the pier opens its popup; once the boat is back, the tap pays
// the order and opens nothing.
TEST_F(PierOrdersTest, ATapOnThePierPaysOnlyWhenTheBoatIsBack) {
  StartInCohort({});
  EXPECT_EQ(TradeAndWait(), 0);
  ASSERT_EQ(BoatOrders().at(0)->State(), OrderState::Completed);
  Player::Tap("item:wooden_pier");
  RunFor(1s);
  Player::Expect("PierPopupModel");
  Player::Back();
  RunFor(1s);
  Player::ExpectNo("PierPopupModel");
  EXPECT_EQ(BoatOrders().at(0)->State(), OrderState::Completed);

  RunFor(30s);
  const int before = Count("coin");
  Player::Tap("item:wooden_pier");
  RunFor(2s);
  Player::ExpectNo("PierPopupModel");
  EXPECT_GT(Count("coin"), before);
  EXPECT_EQ(BoatOrders().at(0)->State(), OrderState::Idle);
}

}  // namespace Tidewell
