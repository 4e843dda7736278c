/*
 * Holds the state of one running order behind IOrder. Customer, category, type and level are fixed
 * by the constructor, while position, state, timer, gift flag and goods change later through the
 * setters and list calls. The uid comes from a counter shared by all orders, whatever their type.
 */
#pragma once

#include "game/orders/model/i_order.h"

namespace Tidewell {

class BasicOrder final : public IOrder {
public:
  BasicOrder(Ref<Tidewell::CustomerConfig> customerConfig, std::string customer, Tidewell::OrderType orderType,
             OrderState state, int userLevel, bool canSkip, bool gift);

  const OrderCategoryId& CategoryId() const override { return _categoryId; }
  std::string Id() const override;
  const std::string& Customer() const override { return _customer; }
  int Position() const override { return _position; }
  // The position is part of Id(), so moving an order changes its id: an id ending in _0 ends in _2
  // after SetPosition(2). Ids taken before the move no longer match.
  void SetPosition(int position) override { _position = position; }
  Tidewell::OrderType GetOrderType() const override { return _orderType; }
  OrderState State() const override { return _state; }
  void SetState(OrderState state) override { _state = state; }
  // A reference to the live list, not a snapshot; adding an item can invalidate iterators and
  // element references taken from it.
  const std::vector<ConsumableInfo>& RequiredItems() const override { return _requiredItems; }
  const std::vector<ConsumableInfo>& GiveItems() const override { return _giveItems; }
  const Ref<Timer>& EndOrderTimer() const override { return _endOrderTimer; }
  void SetEndOrderTimer(Ref<Timer> timer) override { _endOrderTimer = std::move(timer); }
  void AddRequiredItem(ConsumableInfo entry) override;
  void AddGiveItem(ConsumableInfo entry) override;
  void SetGiveItem(ConsumableInfo entry) override;
  bool RemoveGiveItem(const ItemConsumableConfig& config) override;
  void FillOrder(Order& record) const override;
  bool CanSkip() const override { return _canSkip; }
  bool Gift() const override { return _gift; }
  void SetGift(bool gift) override { _gift = gift; }

  const Ref<Tidewell::CustomerConfig>& GetCustomerConfig() const override { return _customerConfig; }
  int UserLevel() const override { return _userLevel; }

  // The uid that the next order will take. It is never reset while the program runs.
  static int NextUid() { return _nextUid; }

private:
  void Merge(std::vector<ConsumableInfo>& list, ConsumableInfo entry);

  // Starts at the lowest int, so the first uid is -2147483648, the next -2147483647, and early ids
  // carry a minus sign.
  static inline int _nextUid = std::numeric_limits<int>::min();

  int _uid;
  // Must stay declared before _categoryId, whose initialiser reads this member.
  Ref<Tidewell::CustomerConfig> _customerConfig;
  int _userLevel;
  OrderCategoryId _categoryId;
  std::string _customer;
  int _position = 0;
  Tidewell::OrderType _orderType;
  OrderState _state;
  std::vector<ConsumableInfo> _requiredItems;
  std::vector<ConsumableInfo> _giveItems;
  // Null while the order has no deadline.
  Ref<Timer> _endOrderTimer;
  bool _canSkip;
  bool _gift;
};

}  // namespace Tidewell
