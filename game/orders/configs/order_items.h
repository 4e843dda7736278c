#pragma once

#include "base/stored/stored.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

class IItemConsumableAttachment;
class ITemporaryItemsTrait;
class PredefinedOrder;

// A good that a customer may ask for, and its weight among the others.
class OrderItemRate {
public:
  const Ref<ItemConsumableConfig>& Item() const { return _item; }
  float Rate() const { return _rate; }

  Ref<ItemConsumableConfig> _item;  // Entries without one are passed over.
  float _rate = 0;

  STORED_RECORD(_item, _rate);
};

// Goods that are asked for in like amounts.
class OrderItemsQuantity {
public:
  int MinNumber() const { return _minNumber; }
  int MaxNumber() const { return _maxNumber; }
  float LevelMultiplier() const { return _levelMultiplier; }
  const std::vector<OrderItemRate>& Rates() const { return _rates; }
  // When there are any, each weighs 1 and the rates are not read.
  const std::vector<Ref<ItemConsumableConfig>>& Types() const { return _types; }

  // A draw between the two numbers, rounded half to even, then scaled by the level when the multiplier is set.
  int GetRandomNumber(int level) const;
  // The same with the draw rounded up.
  int GetCeilRandomNumber(int level) const;

  int _minNumber = 0;
  int _maxNumber = 0;  // Included.
  float _levelMultiplier = 0;
  std::vector<OrderItemRate> _rates;
  std::vector<Ref<ItemConsumableConfig>> _types;

  STORED_RECORD(_minNumber, _maxNumber, _levelMultiplier, _rates, _types);
};

// What a customer asks for from one level on.
class IPredefinedOrderItems : public virtual Object {
public:
  virtual int Level() const = 0;
  virtual int MinNumber() const = 0;  // Kinds of goods in a random order.
  virtual int MaxNumber() const = 0;  // Included.
  virtual const std::vector<OrderItemsQuantity>& ItemsQuantities() const = 0;
  virtual Ref<ITemporaryItemsTrait> Trait() const = 0;
};

class IOrderItems : public virtual IPredefinedOrderItems {
public:
  virtual const std::vector<Ref<PredefinedOrder>>& PredefinedOrders() const = 0;
};

class BaseOrdersByLevel : public virtual IPredefinedOrderItems {
public:
  int Level() const override { return _level; }
  int MinNumber() const override { return _minNumber; }
  int MaxNumber() const override { return _maxNumber; }
  const std::vector<OrderItemsQuantity>& ItemsQuantities() const override { return _itemsQuantities; }
  Ref<ITemporaryItemsTrait> Trait() const override { return nullptr; }

private:
  std::vector<OrderItemsQuantity> _itemsQuantities;
  int _level = 0;
  int _minNumber = 0;
  int _maxNumber = 0;

  STORED(BaseOrdersByLevel, Object, _itemsQuantities, _level, _minNumber, _maxNumber);
};

// A level's goods, and the fixed orders that come first at that level.
class OrderItems final : public BaseOrdersByLevel, public IOrderItems {
public:
  const std::vector<Ref<PredefinedOrder>>& PredefinedOrders() const override { return _predefinedOrders; }

private:
  std::vector<Ref<PredefinedOrder>> _predefinedOrders;  // Used in this order.

  STORED(OrderItems, BaseOrdersByLevel, _predefinedOrders);
};

// The goods of a predefined order that is drawn at random.
class PredefinedOrderItems final : public BaseOrdersByLevel {
  STORED(PredefinedOrderItems, BaseOrdersByLevel);
};

// A customer's entry with the customer's temporary-items trait; made while generating, never stored.
class DecoratedOrderItems final : public IOrderItems {
public:
  DecoratedOrderItems(Ref<IOrderItems> orderItems, Ref<ITemporaryItemsTrait> trait)
      : _orderItems(std::move(orderItems)), _trait(std::move(trait)) {}

  int Level() const override { return _orderItems->Level(); }
  int MinNumber() const override { return _orderItems->MinNumber(); }
  int MaxNumber() const override { return _orderItems->MaxNumber(); }
  const std::vector<OrderItemsQuantity>& ItemsQuantities() const override { return _orderItems->ItemsQuantities(); }
  Ref<ITemporaryItemsTrait> Trait() const override { return _trait; }
  const std::vector<Ref<PredefinedOrder>>& PredefinedOrders() const override { return _orderItems->PredefinedOrders(); }

private:
  Ref<IOrderItems> _orderItems;
  Ref<ITemporaryItemsTrait> _trait;
};

// One fixed requirement, written as a change of the player's count: -3 asks for 3.
// Written as a change of the player's counts: -3 asks for 3.
struct PredefinedOrderItem {
  Ref<ItemConsumableConfig> _item;
  int _count = 0;

  std::vector<std::string> Validate() const {
    if (_count > 0) return {"_count: a fixed order's goods are written as what it takes, 0 or below"};
    return {};
  }

  STORED_CHECKED_RECORD(_item, _count);
};

// A fixed order: its goods, or goods drawn from its own entries; rewards in place of coins and experience.
class PredefinedOrder final : public virtual Object {
public:
  const std::vector<PredefinedOrderItem>& Orders() const { return _orders; }
  const std::vector<Ref<IPredefinedOrderItems>>& OrderItems() const { return _orderItems; }
  const std::vector<Ref<IItemConsumableAttachment>>& ConsumableAttachments() const { return _consumableAttachments; }

private:
  std::vector<PredefinedOrderItem> _orders;
  std::vector<Ref<IPredefinedOrderItems>> _orderItems;
  std::vector<Ref<IItemConsumableAttachment>> _consumableAttachments;

  STORED(PredefinedOrder, Object, _orders, _orderItems, _consumableAttachments);
};

}  // namespace Tidewell
