#pragma once

#include "base/async/busy_flag.h"
#include "game/orders/controllers/base_order_controller.h"

namespace Tidewell {

class PaddlerOrderControllerData final : public BaseOrderControllerData {
public:
  AssetReference SendClip;  // Once for every delivered order.
};

// A paddler holds one order at a time: served, it paddles off, and after the level's wait it comes back with a new
// one. Two paddlers serve two order types.
class PaddlerOrderController final : public OrderControllerOf<PaddlerOrderControllerData> {
public:
  PaddlerOrderController(Ref<ILocationItem> locationItem, OrderType id, Ref<PaddlerOrderControllerData> data);

  OrderType Id() const override { return _id; }

  Task<> TryAddOrders() override;
  Task<> OrderExpired(std::string orderId) override;
  void CompleteOrder(const std::string& orderId, Action onComplete, Action onFailed) override;

  Ref<IOrder> CurrentOrder;

protected:
  Task<> LoadOrders() override;
  void OnOrderExchanged(Ref<IOrder> order) override;
  void OnOrderCreated(Ref<IOrder> order) override;

private:
  Task<> Complete(std::string orderId, Action onComplete, Action onFailed);
  Task<> Exchange(std::string orderId);

  OrderType _id;
  bool _isLoaded = false;
  std::vector<std::string> _expiredWhileLoading;
  BusySet<std::string> _exchanging;
};

}  // namespace Tidewell
