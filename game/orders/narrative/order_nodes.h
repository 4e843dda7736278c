#pragma once

#include "base/events/subscription.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/traits/trait_interfaces.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/orders/model/order_category_id.h"
#include "game/orders/model/order_type.h"

namespace Tidewell {

class BaseLocationItemConfig;
class ConsumableConfig;
class CustomerConfig;
class ItemConsumableConfig;

// An entry of a fixed order's goods, written as a change of the player's counts: -3 asks for 3. Its sign is the
// other way round from every other entry of goods, and so is its check.
struct OrderItemChange : ConsumableInfo {
  std::vector<std::string> Validate() const {
    if (Count > 0) return {"Count: an order's goods are written as what it takes, 0 or below"};
    return {};
  }
};

// Hands the first live item of a config a fixed order: in the place of its first stored order, or as a new one.
class CreateOrderAction final : public BaseAction {
public:
  std::vector<AssetUid> GetAssets() const override;

private:
  void OnRun(const Ref<SharedData>& sharedData) override;
  Task<> CreateOrder();

  Ref<BaseLocationItemConfig> _locationItemConfig;
  int _userLevel = 0;
  OrderCategoryId _consumerCategoryId;  // Kept with the node; the order takes its customer's.
  ConsumableInfo _givesCoins;
  ConsumableInfo _givesExp;
  Ref<CustomerConfig> _customerConfig;
  OrderType _orderType{};
  std::vector<OrderItemChange> _orderItems;
  bool _disableSkipOrder = false;

  STORED(CreateOrderAction, BaseAction, _locationItemConfig, _userLevel, _consumerCategoryId, _givesCoins, _givesExp,
         _customerConfig, _orderType, _orderItems, _disableSkipOrder);
};

// Fires when an order's goods are handed over. Its value is that of the raise, and 0 outside one.
class OrderSellTrigger final : public BaseTrigger, public IValueProvider<int> {
public:
  OrderSellTrigger() = default;
  explicit OrderSellTrigger(std::vector<OrderType> orderTypes)
      : _checkOrderType(true), _orderTypes(std::move(orderTypes)) {}

  int Value() const override { return _value; }

private:
  void OnInitialize() override;
  void OnRelease() override;

  Subscription _disposable;
  std::string _sharedDataKey;
  Ref<ConsumableConfig> _consumableConfig;
  Ref<ItemConsumableConfig> _requiredConsumableConfig;
  bool _checkOrderType = false;
  std::vector<OrderType> _orderTypes;
  std::string _customer;
  bool _gives = false;
  bool _isInTown = false;
  int _value = 0;

  STORED(OrderSellTrigger, BaseTrigger, _sharedDataKey, _consumableConfig, _requiredConsumableConfig, _checkOrderType,
         _orderTypes, _customer, _gives, _isInTown);
};

// Fires when the boat's reward is collected; with `_mustHaveGift`, only for one with the chain gift.
class CollectRewardOrdersBoatTrigger final : public BaseTrigger {
private:
  void OnInitialize() override;
  void OnRelease() override;

  Subscription _disposable;
  bool _mustHaveGift = false;

  STORED(CollectRewardOrdersBoatTrigger, BaseTrigger, _mustHaveGift);
};

// Fires when a chain gift of one of the order types is collected.
class CollectedOrderGiftTrigger final : public BaseTrigger {
private:
  void OnInitialize() override;
  void OnRelease() override;

  Subscription _disposable;
  std::string _customerType;  // Kept with the node; it takes no part in the check.
  std::vector<OrderType> _orderTypes;

  STORED(CollectedOrderGiftTrigger, BaseTrigger, _customerType, _orderTypes);
};

// On an order giver's config: whether the lens may point at it now, as a live state answers.
class OrderAvailableForLensTrait final : public IAvailableForLensTrait {
public:
  bool IsAvailable() const override { return !_isAvailableFunc || _isAvailableFunc(); }
  void Initialize(std::function<bool()> predicate) override { _isAvailableFunc = std::move(predicate); }
  void Release() override { _isAvailableFunc = nullptr; }

private:
  std::function<bool()> _isAvailableFunc;

  STORED(OrderAvailableForLensTrait, Object);
};

}  // namespace Tidewell
