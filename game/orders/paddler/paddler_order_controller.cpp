#include "game/orders/paddler/paddler_order_controller.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/orders_messages.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/services/audio/audio_commands.h"

namespace Tidewell {

PaddlerOrderController::PaddlerOrderController(Ref<ILocationItem> locationItem, OrderType id,
                                               Ref<PaddlerOrderControllerData> data)
    : OrderControllerOf(std::move(locationItem), std::move(data)), _id(id) {}

// An order whose wait ended while the game was closed expires during the load; its replacement is made once the load
// has built every stored order.
Task<> PaddlerOrderController::LoadOrders() {
  co_await BaseOrderController::LoadOrders();
  const std::vector<Ref<IOrder>> orders = GetOrders();
  CurrentOrder = orders.empty() ? nullptr : orders.front();
  _isLoaded = true;
  for (const std::string& orderId : std::exchange(_expiredWhileLoading, {})) co_await Exchange(orderId);
}

Task<> PaddlerOrderController::TryAddOrders() {
  if (!GetOrders().empty()) co_return;
  const Ref<IOrder> order = co_await CreateOrder();
  if (!order) {
    Log::Info(LogPrefix() + " CreateOrder: can't create order");
    co_return;
  }
  if (!GetOrders().empty()) co_return;  // A level-up and the start may both have asked.
  co_await CreateOrderCommand(LocationItem(), order).Execute();
  CurrentOrder = order;
}

Task<> PaddlerOrderController::OrderExpired(std::string orderId) {
  if (!_isLoaded) {
    _expiredWhileLoading.push_back(orderId);
    co_return;
  }
  co_await Exchange(orderId);
}

Task<> PaddlerOrderController::Exchange(std::string orderId) {
  if (!OrdersProvider()->HasOrder(orderId)) co_return;
  const auto exchanging = _exchanging.TryHold(orderId);
  if (!exchanging) co_return;

  Log::Info(Format("{0} ExchangeOrder: orderId:{1}", LogPrefix(), orderId));
  LastClosedOrderOnThisSessionCustomerType = OrdersProvider()->GetOrder(orderId)->Customer();
  const Ref<IOrder> order = co_await CreateOrder();
  if (!order || !OrdersProvider()->HasOrder(orderId)) co_return;
  co_await ExchangeOrderCommand(LocationItem(), orderId, order).Execute();
  CurrentOrder = order;
}

void PaddlerOrderController::CompleteOrder(const std::string& orderId, Action onComplete, Action onFailed) {
  Complete(orderId, std::move(onComplete), std::move(onFailed)).Forget();
}

// The paddler's absence is counted from the tap, however long the player then spends buying what was missing.
Task<> PaddlerOrderController::Complete(std::string orderId, Action onComplete, Action onFailed) {
  Log::Info(Format("{0} CompleteOrder {1}", LogPrefix(), orderId));
  const OrderByLevel* row = CurrentLevelRow();
  const DateTime endTime = Now() + (row ? row->ArriveDelay() : TimeSpan::zero());
  // A tap after the order has gone, or one while an earlier fill is buying what was missing, fills nothing.
  const Ref<IOrder> order = co_await TakeGoodsForFill(orderId);
  if (!order) {
    if (onFailed) onFailed();
    co_return;
  }
  UpdateOrderCommand(LocationItem(), orderId, true, false, endTime).Execute().Forget();
  if (Data().SendClip.IsSet())
    PlayEffectCommand{AssetReferenceAudioClip(Data().SendClip.AssetGuid())}.Execute().Forget();
  if (onComplete) onComplete();
  GiveOrderReward(order, {nullptr, order->GiveItems(), order->Customer(), std::nullopt},
                  ConsumableChangeReasonType::NotSpecified, true);
  Message::LocationItem::Order::GiveItems::Publish(order->CategoryId(), order);
}

void PaddlerOrderController::OnOrderExchanged(Ref<IOrder> order) {
  if (order->GetOrderType() == _id) CurrentOrder = order;
}

void PaddlerOrderController::OnOrderCreated(Ref<IOrder> order) {
  if (order->GetOrderType() == _id) CurrentOrder = order;
}

}  // namespace Tidewell
