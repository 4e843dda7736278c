#pragma once

#include <string>
#include <vector>

#include "game/economy/consumables/consumable_info.h"
#include "game/orders/model/order_category_id.h"
#include "game/orders/model/order_state.h"
#include "game/orders/model/order_type.h"

namespace Tidewell {

class CustomerConfig;
class Order;
class Timer;

// An order while the game runs: what a customer wants and what it pays. Its record in the giver's item is an Order.
class IOrder : public virtual Object {
public:
  virtual const OrderCategoryId& CategoryId() const = 0;
  // "{type}_{uid}_{position}": unique within one run of the program, and never stored.
  virtual std::string Id() const = 0;
  virtual const std::string& Customer() const = 0;
  virtual int Position() const = 0;
  virtual void SetPosition(int position) = 0;
  virtual Tidewell::OrderType GetOrderType() const = 0;
  virtual OrderState State() const = 0;
  virtual void SetState(OrderState state) = 0;
  virtual const std::vector<ConsumableInfo>& RequiredItems() const = 0;
  virtual const std::vector<ConsumableInfo>& GiveItems() const = 0;
  // The running deadline; the orders provider owns and releases it.
  virtual const Ref<Timer>& EndOrderTimer() const = 0;
  virtual void SetEndOrderTimer(Ref<Timer> timer) = 0;
  // Entries of one good merge into one.
  virtual void AddRequiredItem(ConsumableInfo entry) = 0;
  virtual void AddGiveItem(ConsumableInfo entry) = 0;
  // Replaces the count of that good's entry, or appends the entry.
  virtual void SetGiveItem(ConsumableInfo entry) = 0;
  // Takes out the first give entry of that good; false when there is none.
  virtual bool RemoveGiveItem(const ItemConsumableConfig& config) = 0;
  virtual void FillOrder(Order& record) const = 0;
  virtual bool CanSkip() const = 0;
  virtual bool Gift() const = 0;
  virtual void SetGift(bool gift) = 0;

  virtual const Ref<Tidewell::CustomerConfig>& GetCustomerConfig() const = 0;
  virtual int UserLevel() const = 0;
};

}  // namespace Tidewell
