/*
 * Declares the registry's list of orders and the timers that run beside it, with private steps to
 * start, stop and finish a timer.
 */
#pragma once

#include "base/containers/ordered_map.h"
#include "game/core/providers/base_provider.h"
#include "game/orders/provider/i_orders_provider.h"

namespace Tidewell {

class OrdersProvider final : public BaseProvider, public IOrdersProvider {
public:
  void UpdateOrder(Ref<IOrder> order, DateTime endTime, OrderState previousState) override;
  void AddOrder(Ref<IOrder> order, DateTime endTime) override;
  void ExchangeOrder(const std::string& id, Ref<IOrder> newOrder) override;
  std::vector<Ref<IOrder>> GetOrders(OrderType type) const override;
  Ref<IOrder> GetOrder(const std::string& id) const override;
  bool HasOrder(const std::string& id) const override;
  void RemoveOrdersByType(OrderType type) override;

private:
  Task<> OnRun() override;
  void OnRelease() override;

  void StartTimer(const Ref<IOrder>& order, DateTime endTime);
  void StopTimer(const std::string& orderId);
  void OnTimerCompleted(Ref<Timer> timer);

  // Arrival order, which GetOrders keeps; an exchange puts the new order last.
  std::vector<Ref<IOrder>> _orders;
  // By timer id. Holds just the orders with a timer, each until the timer is stopped or has
  // finished.
  OrderedMap<int, Ref<IOrder>> _ordersTimers;

  STORED(OrdersProvider, BaseProvider);
};

}  // namespace Tidewell
