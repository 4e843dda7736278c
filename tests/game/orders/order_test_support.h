#pragma once

#include "game/core/session/session.h"
#include "game/orders/boat/boat_orders_controller.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/orders/tunnel/tunnel_orders_controller.h"
#include "tests/support/items_test.h"

namespace Tidewell {

// A plain item in the town that gives orders of a customer who asks for wheat and corn and pays their prices
// exactly, with its level rows and chain gift.
class OrdersTest : public ItemsTest {
protected:
  void SetUp() override;
  virtual std::string GiverKind() const { return "PierLocationItemConfig"; }

  void StartWithGiver();
  Ref<BoatOrdersController> StartBoat();
  Ref<TunnelOrdersController> StartTunnel();

  template <class TData>
  Ref<TData> FillData();

  static Ref<IOrdersProvider> Provider() { return Session::Provider::Get<IOrdersProvider>(); }
  std::vector<Ref<Order>> Records() const { return _giver->Model()->Orders(); }
  int Paid(const std::string& uid) const;

  Ref<ILocationItem> _giver;
  int _giftCounter = 0;
  std::vector<std::pair<std::string, int>> _granted;  // What the giver's state was asked to grant.
  std::vector<std::string> _grantReasons;
};

}  // namespace Tidewell
