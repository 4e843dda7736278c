#include "game/orders/commands/order_commands.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/session/session.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/order.h"

namespace Tidewell {
namespace {

// The record at an order's position; an error when the item has none there, before anything has changed.
Ref<Order> RecordAt(const ILocationItemModel& model, int position) {
  const auto& orders = model.Orders();
  if (position < 0 || position >= static_cast<int>(orders.size()) || !orders[position])
    throw NotFoundError(Format("Not found order model by location item model id: {0}", model.ItemId()));
  return orders[position];
}

}  // namespace

CreateOrderCommand::CreateOrderCommand(Ref<ILocationItem> locationItem, Ref<IOrder> order)
    : _locationItem(std::move(locationItem)),
      _order(std::move(order)),
      _ordersProvider(Session::Provider::Get<IOrdersProvider>()) {}

Task<Ref<Order>> CreateOrderCommand::Execute(this CreateOrderCommand self) {
  const auto record = New<Order>();
  const Ref<ILocationItemModel> model = self._locationItem->Model();
  model->AddOrder(record);
  self._order->SetPosition(static_cast<int>(model->Orders().size()) - 1);
  self._ordersProvider->AddOrder(self._order, DateTime::Min());
  self._order->FillOrder(*record);
  co_await StoreLocationItemModel(model);
  co_return record;
}

UpdateOrderCommand::UpdateOrderCommand(Ref<ILocationItem> locationItem, std::string orderId, bool completed,
                                       bool skipped, DateTime endTime)
    : _locationItem(std::move(locationItem)),
      _orderId(std::move(orderId)),
      _endTime(endTime),
      _completed(completed),
      _skipped(skipped),
      _ordersProvider(Session::Provider::Get<IOrdersProvider>()) {}

Task<> UpdateOrderCommand::Execute(this UpdateOrderCommand self) {
  const Ref<ILocationItemModel> model = self._locationItem->Model();
  const Ref<IOrder> order = self._ordersProvider->GetOrder(self._orderId);
  if (!order) throw NotFoundError("No order " + self._orderId);
  const Ref<Order> record = RecordAt(*model, order->Position());

  const OrderState previousState = order->State();
  order->SetState(self._completed ? OrderState::Completed : self._skipped ? OrderState::Skipped : OrderState::Idle);
  // The record is filled before the provider tells of the update: a deadline that has passed already expires inside
  // it, and a giver that replaces the expired order at once writes the new order into this same record, which must
  // not be written over with the old one afterwards.
  order->FillOrder(*record);
  record->EndTime =
      self._endTime == DateTime::Min() || self._endTime == DateTime::Max() ? 0 : self._endTime.UnixSeconds();
  self._ordersProvider->UpdateOrder(order, self._endTime, previousState);
  co_await StoreLocationItemModel(model);
}

ExchangeOrderCommand::ExchangeOrderCommand(Ref<ILocationItem> locationItem, std::string orderId, Ref<IOrder> order)
    : _locationItem(std::move(locationItem)),
      _orderId(std::move(orderId)),
      _order(std::move(order)),
      _ordersProvider(Session::Provider::Get<IOrdersProvider>()) {}

ExchangeOrderCommand::ExchangeOrderCommand(Ref<ILocationItem> locationItem, int orderPosition, Ref<IOrder> order)
    : _locationItem(std::move(locationItem)),
      _orderPosition(orderPosition),
      _order(std::move(order)),
      _ordersProvider(Session::Provider::Get<IOrdersProvider>()) {}

Task<> ExchangeOrderCommand::Execute(this ExchangeOrderCommand self) {
  const Ref<ILocationItemModel> model = self._locationItem->Model();
  std::string replacedId = self._orderId;
  if (IsBlank(self._orderId)) {
    RecordAt(*model, self._orderPosition);
    // The order that held this place goes, so that no two open orders share one record.
    for (const Ref<IOrder>& order : self._ordersProvider->GetOrders(self._order->GetOrderType()))
      if (order->Position() == self._orderPosition) replacedId = order->Id();
    self._order->SetPosition(self._orderPosition);
  } else {
    const Ref<IOrder> old = self._ordersProvider->GetOrder(self._orderId);
    if (!old) throw NotFoundError("No order " + self._orderId);
    RecordAt(*model, old->Position());
    self._order->SetPosition(old->Position());
  }
  self._order->FillOrder(*RecordAt(*model, self._order->Position()));
  co_await StoreLocationItemModel(model);
  self._ordersProvider->ExchangeOrder(replacedId, self._order);
}

}  // namespace Tidewell
