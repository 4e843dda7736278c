#pragma once

#include "base/async/busy_flag.h"
#include "game/orders/controllers/base_order_controller.h"

namespace Tidewell {

class TunnelOrdersControllerData final : public BaseOrderControllerData {
public:
  AssetReference SendClip;
  int RestoreOrderTime = 0;  // Seconds given to an order whose deadline is missing or over.
};

// The tunnel serves one customer at a time: the current order, whose customer waits out its time, and the next one,
// shown in advance. A filled order is paid and replaced at once.
class TunnelOrdersController final : public OrderControllerOf<TunnelOrdersControllerData> {
public:
  static inline int ORDERS_AMOUNT = 2;

  explicit TunnelOrdersController(Ref<ILocationItem> locationItem, Ref<TunnelOrdersControllerData> data);

  OrderType Id() const override { return OrderType::Tunnel; }
  // In the order the provider holds them.
  std::vector<Ref<IOrder>> GetOrders() override;

  void CompleteOrder(const std::string& orderId, Action onComplete, Action onFailed) override;
  Task<> OrderExpired(std::string orderId) override;
  Task<> TryAddOrders() override;
  // The player has paid already: only moves the skipped order's end nearer.
  void SpeedUpOrder(const std::string& orderId) override;
  // For the charge of a speed-up: true while that order is still the skipped current one.
  std::function<bool()> SpeedUpStillWanted(const std::string& orderId) const;
  // Gives a restore time to an order whose deadline is missing or over.
  void UpdateOrderEndDate(const Ref<IOrder>& order, bool isNew);
  // Starts the customer's wait.
  void ActivateOrder(const Ref<IOrder>& order);

  Ref<IOrder> CurrentOrder;
  Ref<IOrder> NextOrder;

protected:
  Task<> LoadOrders() override;

private:
  Task<> Complete(std::string orderId, Action onComplete, Action onFailed);

  Ref<IOrdersProvider> _ordersProvider;
  std::vector<std::string> _expiredOrders;
  bool _isOrdersLoaded = false;
  BusySet<std::string> _replacing;
};

}  // namespace Tidewell
