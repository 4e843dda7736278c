#pragma once

#include <functional>
#include <optional>

#include "base/async/task.h"
#include "base/events/bind.h"
#include "base/events/subscription.h"
#include "base/time/date_time.h"
#include "game/orders/controllers/base_order_controller_data.h"
#include "game/orders/model/complete_order_container.h"
#include "game/orders/model/i_order.h"

namespace Tidewell {

class ILocationItem;
class ItemConsumableConfig;
class IOrderItems;
class IPredefinedOrderItems;
class ITemporaryItemsTrait;
class OrderByLevel;
class PredefinedOrder;

namespace Message::Location::Event {
struct LocationsUpdated;
}

// The order giver of one item and one order type. It holds no orders: they live in the orders provider and in the
// item's record, and every change goes through the order commands. What differs between givers (when orders are
// added, how one is filled, what an expiry means) is left to the subclasses.
class BaseOrderController : public virtual Object {
public:
  ~BaseOrderController() override;

  virtual OrderType Id() const = 0;

  // Loads the stored orders, then adds those that the giver should have.
  Task<> Start();
  // Removes this type's orders from the provider and stops listening. The records stay.
  virtual void Dispose();

  // The orders to show, in their order: by position, unless a giver says otherwise.
  virtual std::vector<Ref<IOrder>> GetOrders();
  // This type's orders that pass the test, by position.
  std::vector<Ref<IOrder>> GetOrders(const std::function<bool(const IOrder&)>& predicate) const;
  bool HasCompletedOrders() const;
  // The gift flag of the first completed order.
  bool HasChainGift();

  struct GiftProgress {
    int OrdersToGetGift = 0;
    int Counter = 0;
  };
  GiftProgress GetCustomerGiftProgress(const std::string& customer) const;
  Ref<CustomerConfig> GetCustomerConfigByTypeId(const std::string& customer) const;

  // The player fills the order; one of the two actions follows.
  virtual void CompleteOrder(const std::string& orderId, Action onComplete, Action onFailed) = 0;
  // Puts the order aside until the level's wait is over. Whether it may be skipped is the caller's question.
  void SkipOrder(const std::string& orderId);
  // Brings a skipped order's end nearer, for diamonds.
  virtual void SpeedUpOrder(const std::string& orderId);
  // Called for every expiry of an order of this type, skipped or not, and not awaited.
  virtual Task<> OrderExpired(std::string orderId) = 0;
  // Adds the orders that the giver should have now; again at every level-up.
  virtual Task<> TryAddOrders() = 0;

  Ref<IOrdersProvider> OrdersProvider() const;
  const std::vector<Ref<CustomerConfig>>& CustomerConfigs() const;
  Ref<Tidewell::OrdersLevelConfig> OrdersLevelConfig() const;
  Ref<Tidewell::TimeCostsConfig> TimeCostsConfig() const;
  Ref<IProfileService> ProfileService() const;
  Ref<ITimeService> TimeService() const;
  const Ref<ILocationItem>& LocationItem() const { return _locationItem; }

protected:
  BaseOrderController(Ref<ILocationItem> locationItem, Ref<BaseOrderControllerData> data);
  // Listens to the provider's expiries, exchanges and new orders.
  void OnConstructed() override;

  virtual Task<> LoadOrders();
  // The coins that the customer's temporary-items trait is worked out from.
  virtual Task<int> GetOrderCoinsReward(Ref<IOrder> order);
  virtual void OnOrderExchanged(Ref<IOrder> /*order*/) {}
  virtual void OnOrderCreated(Ref<IOrder> /*order*/) {}
  virtual Task<Ref<ItemConsumableConfig>> GetItemConsumableConfigById(std::string uid);

  uint32_t LocationItemId() const;
  Ref<IUsedPredefinedOrdersModel> UsedPredefinedOrders() const;
  int CurrentLevel() const;
  DateTime Now() const;
  int GetOrdersNumberByLevel(int level) const;
  const OrderByLevel* CurrentLevelRow() const;
  // The skipped order whose wait a speed-up ends; null, and logged, for any other.
  Ref<IOrder> SkippedOrderToSpeedUp(const std::string& orderId) const;
  const BaseOrderControllerData& BaseData() const { return *_data; }
  std::string LogPrefix() const;

  // True while the order is still held and in that state.
  std::function<bool()> WhileOrderIs(std::string orderId, OrderState state) const;
  // Takes the goods an open order asks for, buying what is missing. Answers the order, or null when it is gone, the
  // player declined, or it was filled or sent away while the missing goods were being bought. A reason, when given, is
  // told with the customer as its context.
  Task<Ref<IOrder>> TakeGoodsForFill(std::string orderId, std::optional<ConsumableChangeReasonType> reason = {});

  // Hands out a completed order's rewards through the giver's state.
  void GiveOrderReward(const Ref<IOrder>& order, CompleteOrderContainer completionData,
                       ConsumableChangeReasonType reasonType, bool publishRewardMessage);

  // A new order for a customer picked by chance, at the current level. Each call builds its own order.
  Task<Ref<IOrder>> CreateOrder();
  Task<Ref<IOrder>> CreateOrder(std::string customer, int level, bool alwaysCreateFromPredefined);
  // Every predefined order of the current level, for a customer picked by chance.
  Task<std::optional<std::vector<Ref<IOrder>>>> CreatePredefinedOrders();
  // Sets the customer's temporary good on the order, for its coins.
  void AddTraitRewardsToOrder(const CustomerConfig& config, const Ref<IOrder>& order) const;

  Ref<ItemConsumableConfig> CoinConsumable;
  Ref<ItemConsumableConfig> XpConsumable;
  Ref<ItemConsumableConfig> DiamondConsumable;
  std::string LastClosedOrderOnThisSessionCustomerType;  // Generation makes it less likely to come again.

private:
  void OnOrderExpired(Ref<IOrder> order);
  void OnSkippedOrderExpired(Ref<IOrder> order);
  void OnMessage(const Message::Location::Event::LocationsUpdated& message);
  Task<> ReapplyTrait(Ref<IOrder> order, Ref<ITemporaryItemsTrait> trait);
  Task<> LoadOrder(int position, Ref<Order> record);

  std::string FindCustomer();
  Task<Ref<IOrder>> TryCreatePredefinedOrder(std::string customer, int level, Ref<CustomerConfig> config,
                                             bool alwaysCreateFromPredefined);
  // With the customer's max-consumable logic, when asked for, else from the entry's goods.
  Task<Ref<IOrder>> CreateOrder(Ref<IPredefinedOrderItems> orderItems, Ref<CustomerConfig> config, std::string customer,
                                bool useMaxConsumableLogic);
  Task<bool> TryMakeMaxConsumableOrder(Ref<IOrder> order, Ref<CustomerConfig> config);
  void CorrectItemsNumberAndAddToOrder(int number, const Ref<ItemConsumableConfig>& item, int maxCost,
                                       const Ref<IOrder>& order) const;
  void ApplyCustomerMultiplier(const CustomerConfig& config, const Ref<IOrder>& order) const;
  std::vector<ConsumableInfo> GetRandomRewardItems(int level) const;
  Ref<IOrder> NewOrder(const Ref<CustomerConfig>& config, const std::string& customer) const;

  Ref<ILocationItem> _locationItem;
  Ref<BaseOrderControllerData> _data;
  Subscription _subscribe;
  Subscriptions _providerHandlers;
};

// The base with its data as the giver's own type.
template <class TData>
class OrderControllerOf : public BaseOrderController {
protected:
  OrderControllerOf(Ref<ILocationItem> locationItem, Ref<TData> data)
      : BaseOrderController(std::move(locationItem), data), _typedData(std::move(data)) {}

  const TData& Data() const { return *_typedData; }

private:
  Ref<TData> _typedData;
};

}  // namespace Tidewell
