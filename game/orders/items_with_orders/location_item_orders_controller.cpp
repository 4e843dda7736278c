/*
 * Tops up an item's orders to the number its level asks for, and settles an order when it is
 * filled. Creation and completion start commands without awaiting them, so callers learn the
 * outcome through callbacks, the published message or the provider's list. A fill takes the goods
 * first, then marks the order, pays the reward, publishes and calls back, in that order.
 */
#include "game/orders/items_with_orders/location_item_orders_controller.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/orders_messages.h"
#include "game/orders/provider/i_orders_provider.h"

namespace Tidewell {

std::vector<Ref<IOrder>> LocationItemOrdersController::GetOrders() { return OrdersProvider()->GetOrders(Id()); }

// Completed orders count too: once the level's number exists, nothing comes until that number grows.
Task<> LocationItemOrdersController::TryAddOrders() {
  int current = static_cast<int>(GetOrders().size());
  const int need = GetOrdersNumberByLevel(CurrentLevel());
  Log::Info(Format("{0} CreateOrder: TryAddOrders currentOrders:{1}, needOrders:{2}", LogPrefix(), current, need));
  if (current >= need) co_return;
  const auto orders = co_await CreatePredefinedOrders();
  if (!orders) co_return;
  for (const Ref<IOrder>& order : *orders) {
    // With 2 orders present, 5 needed and 4 predefined, three are created; a shorter list leaves
    // the item below its number. The count is kept locally because the commands are not awaited.
    if (current >= need) break;
    CreateOrderCommand(LocationItem(), order).Execute().Forget();
    ++current;
  }
}

void LocationItemOrdersController::CompleteOrder(const std::string& orderId, Action onComplete, Action onFailed) {
  Complete(orderId, std::move(onComplete), std::move(onFailed)).Forget();
}

// The id is taken by value because the coroutine can outlive the caller's string across the await.
Task<> LocationItemOrdersController::Complete(std::string orderId, Action onComplete, Action onFailed) {
  Log::Info(Format("{0} CompleteOrder {1}", LogPrefix(), orderId));
  // A tap after the order has gone, or one while an earlier fill is buying what was missing, fills nothing.
  const Ref<IOrder> order = co_await TakeGoodsForFill(orderId, ConsumableChangeReasonType::BoatOrderComplete);
  if (!order) {
    if (onFailed) onFailed();
    co_return;
  }
  UpdateOrderCommand(LocationItem(), orderId, true, false, DateTime::Min()).Execute().Forget();
  LastClosedOrderOnThisSessionCustomerType = order->Customer();
  GiveOrderReward(order, {nullptr, order->GiveItems(), order->Customer(), std::nullopt},
                  ConsumableChangeReasonType::NotSpecified, true);
  Message::LocationItem::Order::GiveItems::Publish(order->CategoryId(), order);
  if (onComplete) onComplete();
}

}  // namespace Tidewell
