#pragma once

#include "base/events/event.h"
#include "game/orders/controllers/base_order_controller.h"

namespace Tidewell {

class BeachOrderControllerData final : public BaseOrderControllerData {
public:
  TimeSpan EatingDuration{};
  AssetReference SendClip;  // Once for every order handed over.
};

// A beach customer holds three orders: the one last served, which it eats, and two on offer for the next serving.
// Serving one replaces the others; the state pays the reward and the chain gift when their time comes.
class BeachOrderController final : public OrderControllerOf<BeachOrderControllerData> {
public:
  static constexpr int NEXT_ORDERS_AMOUNT = 2;
  static constexpr int ACTIVE_ORDERS_AMOUNT = 1;
  static constexpr char BEACH_GUY[] = "beach_guy";
  static constexpr char BEACH_GIRL[] = "beach_girl";
  static constexpr char EASY_POSTFIX[] = "_easy";
  static constexpr char HARD_POSTFIX[] = "_hard";
  static constexpr char PRESET_POSTFIX[] = "_preset";
  // What the chain gift's grant is reported as.
  static constexpr char CHAIN_GIFT_SOURCE[] = "beach_chain";

  BeachOrderController(Ref<ILocationItem> locationItem, OrderType id, Ref<BeachOrderControllerData> data);

  OrderType Id() const override { return _id; }

  Task<> TryAddOrders() override;
  Task<> OrderExpired(std::string orderId) override;
  // Ends the eating of the served order now; the sub-state has charged for it.
  void SpeedUpOrder(const std::string& orderId) override;
  void CompleteOrder(const std::string& orderId, Action onComplete, Action onFailed) override;

  // The served order's reward, and the chain gift for its customer.
  void GiveReward(int giftCounter);
  void GiveChainReward();

  // The type id of a customer: who it is, how hard the order, and whether it came with the first fill.
  std::string GetCustomerId(bool firstArrive, int position) const;
  static std::string CustomerId(OrderType type, bool firstArrive, int position);

  Ref<IOrder> CurrentOrder;
  std::vector<Ref<IOrder>> NextOrders;

  Event<Ref<IOrder>> CompletedOrderExpiredEvent;  // Eating is over.
  Event<Ref<IOrder>> OrderCreatedEvent;           // A new order while filling up.
  Event<Ref<IOrder>> CompleteOrderEvent;          // Served: the goods are taken and eating starts.

protected:
  Task<> LoadOrders() override;

private:
  Task<> Complete(std::string orderId, Action onComplete, Action onFailed);
  Task<> ExchangeNextOrders(std::string servedOrderId);
  Task<Ref<IOrder>> ExchangeOrder(Ref<IOrder> order);
  void RebuildNextOrders();

  OrderType _id;
  Ref<BeachOrderControllerData> _ownData;  // For the reports, which carry it.
};

}  // namespace Tidewell
