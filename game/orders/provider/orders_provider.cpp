/*
 * Keeps the live orders in a list and their running timers in a map from timer id to order. The
 * calls that add, update and exchange orders change this state and raise events, whose handlers
 * may call back in. A timer that runs out reaches OnTimerCompleted, which raises the expiry event
 * but leaves the order in the list; replacing it is up to the listeners.
 */
#include "game/orders/provider/orders_provider.h"

#include "game/core/log/log.h"
#include "game/core/timers/timer.h"

namespace Tidewell {

Task<> OrdersProvider::OnRun() {
  _orders.clear();
  _ordersTimers.clear();
  return {};
}

void OrdersProvider::OnRelease() {
  // The map is emptied before the timers are released, so a completion arriving meanwhile finds no
  // entry and raises nothing.
  for (const auto& [id, order] : std::exchange(_ordersTimers, {})) {
    if (!order) continue;
    if (const Ref<Timer> timer = order->EndOrderTimer()) timer->Release();
    order->SetEndOrderTimer(nullptr);
  }
  _orders.clear();
  for (auto* event : {&OrderCreatedEvent, &OrderCompletedEvent, &SkippedOrderCompletedEvent, &OrderSkippedEvent,
                      &OrderExpiredEvent, &SkippedOrderExpiredEvent, &OrderExchangedEvent, &OrderUpdatedEvent})
    event->Clear();
}

// The order must carry its new state already. A fill of a skipped order raises OrderUpdatedEvent,
// then SkippedOrderCompletedEvent; an idle order raises just the first.
void OrdersProvider::UpdateOrder(Ref<IOrder> order, DateTime endTime, OrderState previousState) {
  StopTimer(order->Id());
  StartTimer(order, endTime);
  OrderUpdatedEvent.InvokeReporting(order);
  switch (order->State()) {
    case OrderState::Idle:
      break;
    case OrderState::Skipped:
      OrderSkippedEvent.InvokeReporting(order);
      break;
    case OrderState::Completed:
      (previousState == OrderState::Skipped ? SkippedOrderCompletedEvent : OrderCompletedEvent).InvokeReporting(order);
      break;
  }
}

void OrdersProvider::AddOrder(Ref<IOrder> order, DateTime endTime) {
  // Listed before the event, so that handlers can find the order, and timed after it, so that a
  // deadline already past expires once the creation is known.
  _orders.push_back(order);
  OrderCreatedEvent.InvokeReporting(order);
  StartTimer(order, endTime);
}

void OrdersProvider::ExchangeOrder(const std::string& id, Ref<IOrder> newOrder) {
  StopTimer(id);
  std::erase_if(_orders, [&](const Ref<IOrder>& order) { return order && order->Id() == id; });
  // With A and B listed, exchanging A for C leaves B, C.
  _orders.push_back(newOrder);
  OrderExchangedEvent.InvokeReporting(newOrder);
}

std::vector<Ref<IOrder>> OrdersProvider::GetOrders(OrderType type) const {
  std::vector<Ref<IOrder>> found;
  for (const Ref<IOrder>& order : _orders) {
    if (!order) {
      Log::Error("[OrdersProvider] empty order");
      continue;
    }
    if (order->GetOrderType() == type) found.push_back(order);
  }
  return found;
}

Ref<IOrder> OrdersProvider::GetOrder(const std::string& id) const {
  for (const Ref<IOrder>& order : _orders)
    if (order && order->Id() == id) return order;
  Log::Error("[OrdersProvider] empty order " + id);
  return nullptr;
}

bool OrdersProvider::HasOrder(const std::string& id) const {
  return std::ranges::any_of(_orders, [&](const Ref<IOrder>& order) { return order && order->Id() == id; });
}

void OrdersProvider::RemoveOrdersByType(OrderType type) {
  for (const Ref<IOrder>& order : GetOrders(type)) StopTimer(order->Id());
  std::erase_if(_orders, [&](const Ref<IOrder>& order) { return order && order->GetOrderType() == type; });
}

void OrdersProvider::StartTimer(const Ref<IOrder>& order, DateTime endTime) {
  if (endTime == DateTime::Min() || endTime == DateTime::Max()) return;
  // Not started until the order and the map know it, since a past deadline may complete it inside
  // Start, and OnTimerCompleted ignores a timer missing from the map.
  const Ref<Timer> timer = Timer::Create(endTime, AutoStart::No);
  order->SetEndOrderTimer(timer);
  timer->CompletedEvent.Subscribe(this, &OrdersProvider::OnTimerCompleted).Detach();
  _ordersTimers[timer->Id()] = order;
  timer->Start();
}

void OrdersProvider::StopTimer(const std::string& orderId) {
  // The map is keyed by timer, so the order is searched for; the loop must end right after the
  // erase.
  for (const auto& [timerId, order] : _ordersTimers) {
    if (!order || order->Id() != orderId) continue;
    if (const Ref<Timer> timer = order->EndOrderTimer()) timer->Release();
    order->SetEndOrderTimer(nullptr);
    _ordersTimers.erase(timerId);
    return;
  }
}

void OrdersProvider::OnTimerCompleted(Ref<Timer> timer) {
  const int timerId = timer->Id();
  if (!_ordersTimers.contains(timerId)) return;
  // Held by its own reference, because a handler may erase the map entry during the event. The
  // entry stays until then so that the handler's StopTimer can find it.
  const Ref<IOrder> order = _ordersTimers.at(timerId);
  (order->State() == OrderState::Skipped ? SkippedOrderExpiredEvent : OrderExpiredEvent).InvokeReporting(order);
  // A handler that updated or replaced the order has stopped this timer already, and the order may hold a new one.
  if (!_ordersTimers.contains(timerId)) return;
  timer->Release();
  if (order->EndOrderTimer() == timer) order->SetEndOrderTimer(nullptr);
  _ordersTimers.erase(timerId);
}

REGISTER_STORED(OrdersProvider);

}  // namespace Tidewell
