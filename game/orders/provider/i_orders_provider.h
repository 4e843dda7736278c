#pragma once

#include "base/events/event.h"
#include "base/time/date_time.h"
#include "game/core/providers/i_provider.h"
#include "game/orders/model/i_order.h"

namespace Tidewell {

// The one registry of the orders of every live giver, with a deadline timer for each order that has one. Every
// change of an order is told through these events; the records in the givers' items are the order commands' work.
class IOrdersProvider : public LogicProviderInterface<IOrdersProvider> {
public:
  Event<Ref<IOrder>> OrderCreatedEvent;
  Event<Ref<IOrder>> OrderCompletedEvent;
  Event<Ref<IOrder>> SkippedOrderCompletedEvent;
  Event<Ref<IOrder>> OrderSkippedEvent;
  Event<Ref<IOrder>> OrderExpiredEvent;  // The deadline of an order that is not skipped has passed.
  Event<Ref<IOrder>> SkippedOrderExpiredEvent;
  Event<Ref<IOrder>> OrderExchangedEvent;  // With the order that came in.
  Event<Ref<IOrder>> OrderUpdatedEvent;

  // DateTime::Min() and Max() both mean no deadline. A deadline that has passed expires the order inside the call.
  virtual void UpdateOrder(Ref<IOrder> order, DateTime endTime, OrderState previousState) = 0;
  virtual void AddOrder(Ref<IOrder> order, DateTime endTime) = 0;
  // Drops every order with that id and appends the new one, which gets no deadline.
  virtual void ExchangeOrder(const std::string& id, Ref<IOrder> newOrder) = 0;
  virtual std::vector<Ref<IOrder>> GetOrders(OrderType type) const = 0;  // In the order they came.
  virtual Ref<IOrder> GetOrder(const std::string& id) const = 0;         // Null, and logged, when none.
  virtual bool HasOrder(const std::string& id) const = 0;                // The same, without the log.
  // Without any event.
  virtual void RemoveOrdersByType(OrderType type) = 0;
};

}  // namespace Tidewell
