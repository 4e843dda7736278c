#pragma once

#include "base/async/busy_flag.h"
#include "game/orders/controllers/base_order_controller.h"

namespace Tidewell {

class BoatOrdersControllerData final : public BaseOrderControllerData {
public:
  AssetReference ArriveAwayClip;
  AssetReference GiftClip;
  std::string BenefitBoosterKind;  // Its running effect raises the coins and experience of boat orders.
};

// The boat at the pier: a row of orders, each of which stays on the boat once it is filled until it is turned in;
// only then is it paid and replaced. Every so many filled orders bring the chain gift.
class BoatOrdersController final : public OrderControllerOf<BoatOrdersControllerData> {
public:
  BoatOrdersController(Ref<ILocationItem> locationItem, Ref<BoatOrdersControllerData> data);

  OrderType Id() const override { return OrderType::Boat; }
  const AssetReference& ArriveAwayClip() const { return Data().ArriveAwayClip; }

  // Turns in the filled orders first, then takes the goods.
  void CompleteOrder(const std::string& orderId, Action onComplete, Action onFailed) override;
  // Fills the order with one booster instead of its goods.
  void CompleteOrderWithBooster(const std::string& boosterUid, const std::string& orderId, Action onComplete,
                                Action onFailed);
  // Pays and replaces every filled order.
  void ExpireCompletedOrders();
  // Replaces the order; a filled one is paid first.
  Task<> OrderExpired(std::string orderId) override;
  Task<> TryAddOrders() override;
  // Replaces a skipped order at once, for diamonds or one booster.
  void SpeedUpOrder(const std::string& orderId) override;
  void SpeedUpOrderByBooster(const std::string& orderId, const std::string& boosterUid);

  void TryGiveChainReward(const Ref<IOrder>& order);
  void IncrementGiftsCounter(const Ref<IOrder>& order);

protected:
  Task<> LoadOrders() override;
  Task<int> GetOrderCoinsReward(Ref<IOrder> order) override;

private:
  Task<> Complete(std::string orderId, Action onComplete, Action onFailed);
  Task<> CompleteWithBooster(std::string boosterUid, std::string orderId, Action onComplete, Action onFailed);
  Task<> SpeedUp(std::string orderId, std::string boosterUid);
  Task<std::vector<ConsumableInfo>> PayAtFill(Ref<IOrder> order);
  void MarkCompleted(const Ref<IOrder>& order, const std::vector<ConsumableInfo>& pay);

  // The orders that a replacement is working on, so that a second turn-in pays nothing.
  BusySet<std::string> _replacing;
};

}  // namespace Tidewell
