#pragma once

#include "base/time/time_span.h"
#include "game/core/configs/base_config.h"
#include "game/economy/storage/storage_kind.h"
#include "game/orders/configs/order_items.h"
#include "game/orders/model/order_category_id.h"

namespace Tidewell {

class IUsedPredefinedOrdersModel;
class Sprite;

// The chance of an order for a share of the good held most, over a range of levels.
struct MaxConsumableOrderLevelFrequency {
  int _minLevel = 0;
  int _maxLevel = 0;  // Included.
  float _frequency = 0;

  STORED_RECORD(_minLevel, _maxLevel, _frequency);
};

// When a customer asks for a share of what the player holds most of.
class MaxConsumableOrderLogic {
public:
  StorageKind GetStorageKind() const { return _storageKind; }
  void SetStorageKind(StorageKind kind) { _storageKind = kind; }
  float MinPercent() const { return _minPercent; }
  float MaxPercent() const { return _maxPercent; }
  const std::vector<MaxConsumableOrderLevelFrequency>& FrequencyByLevel() const { return _frequencyByLevel; }

  // Of the first range that holds the level; 0 when none does.
  float CurrentFrequency(int level) const;

private:
  StorageKind _storageKind;  // No storage switches it off.
  float _minPercent = 0;     // Fractions: 0.5 is half.
  float _maxPercent = 0;
  std::vector<MaxConsumableOrderLevelFrequency> _frequencyByLevel;

  STORED_RECORD(_storageKind, _minPercent, _maxPercent, _frequencyByLevel);
};

// One possible extra gift of a random order.
class OrderGivesItem : public virtual Object {
public:
  int MinCount() const { return _minCount; }
  int MaxCount() const { return _maxCount; }  // Never drawn, unless it equals the least.
  const std::vector<Ref<ItemConsumableConfig>>& Consumables() const { return _consumables; }
  virtual float DropProbability() const { return 1; }

private:
  int _minCount = 0;
  int _maxCount = 0;
  std::vector<Ref<ItemConsumableConfig>> _consumables;

  STORED(OrderGivesItem, Object, _minCount, _maxCount, _consumables);
};

// A gift that comes less often the more of it the player holds, down to a lowest chance along a half cosine.
class GivesProbabilityDependsFromQuantity final : public OrderGivesItem {
public:
  float DropProbability() const override;
  static float DropProbability(int held, float decreaseStep, int numberForMinProbability);

  std::vector<std::string> Validate() const;

private:
  float _decreaseStep = 0;           // The lowest chance.
  int _numberForMinProbability = 1;  // From so many held on.

  STORED(GivesProbabilityDependsFromQuantity, OrderGivesItem, _decreaseStep, _numberForMinProbability);
};

// The extra gifts of random orders from a level on.
struct GivesItems {
  int _level = 0;
  std::vector<Ref<OrderGivesItem>> _items;

  STORED_RECORD(_level, _items);
};

// One kind of customer of an order giver: who comes, what it asks for at each level, and how it pays.
class CustomerConfig final : public BaseConfig {
public:
  TimeSpan ExpirationTime() const { return Seconds{_expirationTime}; }

  Ref<IOrderItems> GetOrderItemsByLevel(int level) const;
  static Ref<IPredefinedOrderItems> GetPredefinedOrderItemsByLevel(int level,
                                                                   const std::vector<Ref<IPredefinedOrderItems>>& list);
  bool HasOrders(int level) const;
  // Summed over the customer types, at the first level of the level's entry.
  int GetUsedPredefinedOrderNumber(const IUsedPredefinedOrdersModel& model, int level) const;
  bool HasPredefinedOrders(const IUsedPredefinedOrdersModel& model, int level, bool alwaysCreateFromPredefined) const;
  // The next unused one; with the flag, the last repeats once all were used.
  Ref<PredefinedOrder> GetPredefinedOrder(const IUsedPredefinedOrdersModel& model, int level,
                                          bool alwaysCreateFromPredefined) const;
  const std::vector<Ref<PredefinedOrder>>& PredefinedOrdersByLevel(int level) const;

  // A type to be named by, entries in ascending level that each ask for a good of their own level, and chances that
  // are chances.
  std::vector<std::string> Validate() const;

  OrderCategoryId CategoryId;
  std::vector<std::string> CustomerTypes;  // The first is the main one.
  Ref<Sprite> CustomerSmallPaper;
  Ref<Sprite> CustomerSmallPaperSkipped;
  int OrdersToGetGift = 7;
  float MinPriceMultiplier = 0.5f;
  float MaxPriceMultiplier = 1.1f;
  float MinExperienceMultiplier = 0.5f;
  float MaxExperienceMultiplier = 1.05f;
  Tidewell::MaxConsumableOrderLogic MaxConsumableOrderLogic;
  std::vector<Tidewell::GivesItems> GivesItems;  // Only a giver's first customer is asked.

private:
  // The entries, each wrapped with the customer's temporary-items trait when it has one.
  const std::vector<Ref<IOrderItems>>& DecoratedOrderItems() const;

  int _expirationTime = 0;                    // Seconds.
  std::vector<Ref<IOrderItems>> _orderItems;  // In ascending level.
  mutable std::vector<Ref<IOrderItems>> _decoratedOrderItems;

  STORED(CustomerConfig, BaseConfig, CategoryId, CustomerTypes, CustomerSmallPaper, CustomerSmallPaperSkipped,
         OrdersToGetGift, _expirationTime, MinPriceMultiplier, MaxPriceMultiplier, MinExperienceMultiplier,
         MaxExperienceMultiplier, _orderItems, MaxConsumableOrderLogic, GivesItems);
};

}  // namespace Tidewell
