#pragma once

#include "base/async/task.h"
#include "base/time/date_time.h"
#include "game/orders/model/i_order.h"

// The only ways an order is placed, changed or replaced: each keeps the runtime order, the orders provider and the
// record in the giver's item in step.
namespace Tidewell {

class ILocationItem;
class IOrdersProvider;

// Appends a record to the giver's orders and registers the order, which takes that position. The provider has told
// of the order when Execute returns its task; the record is saved by the time the task ends.
struct CreateOrderCommand {
  CreateOrderCommand(Ref<ILocationItem> locationItem, Ref<IOrder> order);

  Task<Ref<Order>> Execute(this CreateOrderCommand self);

private:
  Ref<ILocationItem> _locationItem;
  Ref<IOrder> _order;
  Ref<IOrdersProvider> _ordersProvider;
};

// Sets an order's state and deadline. Completed wins over skipped; DateTime::Min() gives no deadline.
struct UpdateOrderCommand {
  UpdateOrderCommand(Ref<ILocationItem> locationItem, std::string orderId, bool completed, bool skipped,
                     DateTime endTime);

  Task<> Execute(this UpdateOrderCommand self);

private:
  Ref<ILocationItem> _locationItem;
  std::string _orderId;
  DateTime _endTime;
  bool _completed;
  bool _skipped;
  Ref<IOrdersProvider> _ordersProvider;
};

// Puts a new order in the place of an old one: by the old order's id, or by a position. The new order has no
// deadline.
struct ExchangeOrderCommand {
  ExchangeOrderCommand(Ref<ILocationItem> locationItem, std::string orderId, Ref<IOrder> order);
  ExchangeOrderCommand(Ref<ILocationItem> locationItem, int orderPosition, Ref<IOrder> order);

  Task<> Execute(this ExchangeOrderCommand self);

private:
  Ref<ILocationItem> _locationItem;
  std::string _orderId;
  int _orderPosition = 0;
  Ref<IOrder> _order;
  Ref<IOrdersProvider> _ordersProvider;
};

}  // namespace Tidewell
