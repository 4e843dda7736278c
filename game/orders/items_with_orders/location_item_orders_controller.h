#pragma once

#include "game/orders/controllers/base_order_controller.h"

namespace Tidewell {

class LocationItemOrdersControllerData final : public BaseOrderControllerData {};

// The orders of an item that stands on a map of its own: the level's predefined orders, never replaced, paid as they
// stand. They count as the boat's, so such an item never stands beside a pier.
class LocationItemOrdersController final : public OrderControllerOf<LocationItemOrdersControllerData> {
public:
  LocationItemOrdersController(Ref<ILocationItem> locationItem, Ref<LocationItemOrdersControllerData> data)
      : OrderControllerOf(std::move(locationItem), std::move(data)) {}

  OrderType Id() const override { return OrderType::Boat; }
  // In the provider's order.
  std::vector<Ref<IOrder>> GetOrders() override;
  Task<> TryAddOrders() override;
  Task<> OrderExpired(std::string) override { co_return; }
  void CompleteOrder(const std::string& orderId, Action onComplete, Action onFailed) override;

private:
  Task<> Complete(std::string orderId, Action onComplete, Action onFailed);
};

// The state of an item while it gives its orders.
class ILocationItemWithOrdersState : public virtual Object {
public:
  // Null until the state has entered.
  virtual Ref<LocationItemOrdersController> OrdersController() const = 0;
};

}  // namespace Tidewell
