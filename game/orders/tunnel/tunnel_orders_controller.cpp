/*
 * Keeps ORDERS_AMOUNT orders going for one location item and tracks which is current and which is
 * next. LoadOrders picks both from the stored orders, TryAddOrders fills the gaps, and a fill or
 * an expiry goes through OrderExpired, which creates a replacement and moves another order up.
 * Changes are passed to order commands that are started without being awaited, while restore times
 * also go straight to the provider.
 */
#include "game/orders/tunnel/tunnel_orders_controller.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/orders_messages.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/services/audio/audio_commands.h"

namespace Tidewell {
namespace {

void PlayOnce(const AssetReference& clip) {
  if (clip.IsSet()) PlayEffectCommand{AssetReferenceAudioClip(clip.AssetGuid())}.Execute().Forget();
}

}  // namespace

TunnelOrdersController::TunnelOrdersController(Ref<ILocationItem> locationItem, Ref<TunnelOrdersControllerData> data)
    : OrderControllerOf(std::move(locationItem), std::move(data)),
      _ordersProvider(Session::Provider::Get<IOrdersProvider>()) {}

std::vector<Ref<IOrder>> TunnelOrdersController::GetOrders() { return OrdersProvider()->GetOrders(Id()); }

Task<> TunnelOrdersController::LoadOrders() {
  co_await BaseOrderController::LoadOrders();
  _isOrdersLoaded = true;
  // Expiries that came during the base load were only queued; they run now, one by one, before the
  // current and next orders are chosen.
  for (const std::string& orderId : std::exchange(_expiredOrders, {})) co_await OrderExpired(orderId);
  CurrentOrder = nullptr;
  NextOrder = nullptr;

  const std::vector<Ref<IOrder>> orders = GetOrders();
  // With a full set and no timer at all, no order could be picked as current below, so the first
  // idle one gets a restore time. The provider sets that timer within the call, in time for the
  // search.
  if (static_cast<int>(orders.size()) >= ORDERS_AMOUNT &&
      std::ranges::none_of(orders, [](const Ref<IOrder>& order) { return order->EndOrderTimer() != nullptr; })) {
    const auto idle =
        std::ranges::find_if(orders, [](const Ref<IOrder>& order) { return order->State() == OrderState::Idle; });
    if (idle != orders.end()) UpdateOrderEndDate(*idle, false);
  }
  const std::vector<Ref<IOrder>> byPosition = BaseOrderController::GetOrders(nullptr);
  for (const Ref<IOrder>& order : byPosition)
    if (order->EndOrderTimer()) {
      CurrentOrder = order;
      break;
    }
  if (!CurrentOrder) co_return;
  for (const Ref<IOrder>& order : byPosition)
    if (order->Id() != CurrentOrder->Id()) {
      NextOrder = order;
      break;
    }
}

Task<> TunnelOrdersController::TryAddOrders() {
  const int current = static_cast<int>(GetOrders().size());
  if (current >= ORDERS_AMOUNT) co_return;
  Log::Info(
      Format("{0} CreateOrder: TryAddOrders currentOrders:{1}, needOrders:{2}", LogPrefix(), current, ORDERS_AMOUNT));
  for (int added = current; added < ORDERS_AMOUNT; ++added) {
    const Ref<IOrder> order = co_await CreateOrder();
    // Takes a null order too, so the check may follow. As new, the order skips the update command,
    // for its create command is run only below.
    UpdateOrderEndDate(order, true);
    if (!order) {
      Log::Info(LogPrefix() + " CreateOrder: can't create order");
      co_return;
    }
    CreateOrderCommand(LocationItem(), order).Execute().Forget();
    // Just the order that becomes current starts its customer's wait; the next one keeps the
    // restore time until its turn.
    if (!CurrentOrder) {
      CurrentOrder = order;
      ActivateOrder(order);
    } else if (!NextOrder) {
      NextOrder = order;
    }
  }
}

void TunnelOrdersController::UpdateOrderEndDate(const Ref<IOrder>& order, bool isNew) {
  if (!order) return;
  // A timer with time left is kept, so repeated calls do not prolong it. With a RestoreOrderTime
  // of 30, a missing or run-out one gives way to an end 30 seconds from now.
  if (order->EndOrderTimer() && order->EndOrderTimer()->TimeLeft() != TimeSpan::zero()) return;
  const DateTime endTime = Now() + Seconds{Data().RestoreOrderTime};
  _ordersProvider->UpdateOrder(order, endTime, order->State());
  if (!isNew) UpdateOrderCommand(LocationItem(), order->Id(), false, false, endTime).Execute().Forget();
}

void TunnelOrdersController::ActivateOrder(const Ref<IOrder>& order) {
  Log::Info(Format("{0} ActivateOrder: activate {1}", LogPrefix(), order->Id()));
  const Ref<CustomerConfig>& config = order->GetCustomerConfig();
  // Without a customer config the wait is zero and the end time is now.
  const DateTime endTime = Now() + (config ? config->ExpirationTime() : TimeSpan::zero());
  UpdateOrderCommand(LocationItem(), order->Id(), false, false, endTime).Execute().Forget();
}

Task<> TunnelOrdersController::OrderExpired(std::string orderId) {
  if (!_isOrdersLoaded) {
    _expiredOrders.push_back(orderId);
    co_return;
  }
  // One replacement for each order: a fill and its timer, or a second fill meanwhile, change nothing more.
  if (!OrdersProvider()->HasOrder(orderId)) co_return;
  const auto replacing = _replacing.TryHold(orderId);
  if (!replacing) co_return;

  Log::Info(Format("{0} ExchangeOrder: orderId:{1}", LogPrefix(), orderId));
  LastClosedOrderOnThisSessionCustomerType = OrdersProvider()->GetOrder(orderId)->Customer();
  const Ref<IOrder> replacement = co_await CreateOrder();
  // Checked again, since the order may have gone while the new one was being created. Without a
  // replacement the old order and both fields stay as they are.
  if (!replacement || !OrdersProvider()->HasOrder(orderId)) co_return;
  ExchangeOrderCommand(LocationItem(), orderId, replacement).Execute().Forget();
  NextOrder = replacement;
  CurrentOrder = nullptr;
  // Takes the first listed order that is not the replacement: with A closed for C and B left, B
  // becomes current and C is next.
  for (const Ref<IOrder>& order : GetOrders())
    if (order->Id() != replacement->Id()) {
      CurrentOrder = order;
      ActivateOrder(order);
      break;
    }
}

void TunnelOrdersController::CompleteOrder(const std::string& orderId, Action onComplete, Action onFailed) {
  Complete(orderId, std::move(onComplete), std::move(onFailed)).Forget();
}

Task<> TunnelOrdersController::Complete(std::string orderId, Action onComplete, Action onFailed) {
  Log::Info(Format("{0} CompleteOrder {1}", LogPrefix(), orderId));
  // A tap after the order has gone, or one while an earlier fill is buying what was missing, fills nothing.
  const Ref<IOrder> order = co_await TakeGoodsForFill(orderId);
  if (!order) {
    if (onFailed) onFailed();
    co_return;
  }
  // Not awaited: the replacement is made while the pay goes on, and the reference held here keeps
  // the filled order for the reward and the message.
  OrderExpired(orderId).Forget();
  PlayOnce(Data().SendClip);
  if (onComplete) onComplete();
  GiveOrderReward(order, {nullptr, order->GiveItems(), order->Customer(), std::nullopt},
                  ConsumableChangeReasonType::BoatOrderComplete, true);
  Message::LocationItem::Order::GiveItems::Publish(order->CategoryId(), order);
}

void TunnelOrdersController::SpeedUpOrder(const std::string& orderId) {
  const Ref<IOrder> order = SkippedOrderToSpeedUp(orderId);
  if (!order) return;
  const OrderByLevel* row = CurrentLevelRow();
  // Counted from now, not from the old end: with an ArriveDelay of 5 seconds the order ends in 5
  // seconds, and without a level row the end is now.
  const DateTime endTime = Now() + (row ? row->ArriveDelay() : TimeSpan::zero());
  UpdateOrderCommand(LocationItem(), orderId, false, true, endTime).Execute().Forget();
}

std::function<bool()> TunnelOrdersController::SpeedUpStillWanted(const std::string& orderId) const {
  // The id is copied, as the check is called later; CurrentOrder is read at each call, so the
  // answer turns false once another order is current.
  return Bind(this, [this, orderId, stillSkipped = WhileOrderIs(orderId, OrderState::Skipped)] {
    return CurrentOrder && CurrentOrder->Id() == orderId && stillSkipped();
  });
}

}  // namespace Tidewell
