/*
 * Keeps a beach customer's orders moving: it fills them up to three, takes the goods for the one
 * the player serves, makes that one CurrentOrder with an end time for eating, and replaces the
 * others. An order in the Completed state is a served one, while NextOrders caches those on offer.
 * Events tell listeners of a new order, of a serving and of the end of eating. Serving does not
 * pay the reward: GiveReward and GiveChainReward do so later for CurrentOrder, and without one
 * they do nothing.
 */
#include "game/orders/beach/beach_order_controller.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/traits/trait_interfaces.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_gift_config.h"
#include "game/orders/orders_messages.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/services/audio/audio_commands.h"

namespace Tidewell {

BeachOrderController::BeachOrderController(Ref<ILocationItem> locationItem, OrderType id,
                                           Ref<BeachOrderControllerData> data)
    : OrderControllerOf(std::move(locationItem), data), _id(id), _ownData(std::move(data)) {}

// Both fields are derived again from the loaded orders: the first Completed one becomes
// CurrentOrder, so a meal under way is found again. With one served and two open orders,
// NextOrders gets the two open ones in the order GetOrders gives them.
Task<> BeachOrderController::LoadOrders() {
  co_await BaseOrderController::LoadOrders();
  CurrentOrder = nullptr;
  NextOrders.clear();
  for (const Ref<IOrder>& order : GetOrders()) {
    if (!CurrentOrder && order->State() == OrderState::Completed) {
      CurrentOrder = order;
      Log::Info(Format("{0} LoadOrders, currentOrder: {1}", LogPrefix(), OrderExtensions::Dump(order)));
    } else if (static_cast<int>(NextOrders.size()) < NEXT_ORDERS_AMOUNT) {
      NextOrders.push_back(order);
      Log::Info(Format("{0} LoadOrders, nextOrder: {1}", LogPrefix(), OrderExtensions::Dump(order)));
    }
  }
}

// The position picks the difficulty: 0 is easy, anything else is hard. BeachGuy with firstArrive
// gives beach_guy_easy_preset at 0 and beach_guy_hard_preset at 1, while BeachGirl has no preset
// form and gives beach_girl_easy at 0.
std::string BeachOrderController::CustomerId(OrderType type, bool firstArrive, int position) {
  std::string id;
  if (type == OrderType::BeachGuy) id = BEACH_GUY;
  if (type == OrderType::BeachGirl) id = BEACH_GIRL;
  id += position == 0 ? EASY_POSTFIX : HARD_POSTFIX;
  if (firstArrive && type != OrderType::BeachGirl) id += PRESET_POSTFIX;
  return id;
}

std::string BeachOrderController::GetCustomerId(bool firstArrive, int position) const {
  std::string id = CustomerId(_id, firstArrive, position);
  Log::Info(Format("{0} GetCustomerId: {1}", LogPrefix(), id));
  return id;
}

Task<> BeachOrderController::TryAddOrders() {
  const int count = static_cast<int>(GetOrders().size());
  constexpr int wanted = ACTIVE_ORDERS_AMOUNT + NEXT_ORDERS_AMOUNT;
  if (count >= wanted) co_return;
  Log::Info(Format("{0} CreateOrder: TryAddOrders currentOrders:{1}", LogPrefix(), count));
  // With no orders held, wanted - count is 3 and the loop asks for positions 0, 1 and 2: one easy
  // customer and two hard ones. An order that can't be made ends the filling at once, before
  // NextOrders is rebuilt.
  for (int index = 0; index < wanted - count; ++index) {
    const Ref<IOrder> order = co_await CreateOrder(GetCustomerId(true, index), CurrentLevel(), true);
    if (!order) {
      Log::Error(LogPrefix() + " CreateOrder: can't create order");
      co_return;
    }
    CreateOrderCommand(LocationItem(), order).Execute().Forget();
    OrderCreatedEvent.Invoke(order);
  }
  RebuildNextOrders();
}

void BeachOrderController::RebuildNextOrders() {
  NextOrders.clear();
  for (const Ref<IOrder>& order : GetOrders())
    if (order->State() != OrderState::Completed && static_cast<int>(NextOrders.size()) < NEXT_ORDERS_AMOUNT)
      NextOrders.push_back(order);
}

void BeachOrderController::CompleteOrder(const std::string& orderId, Action onComplete, Action onFailed) {
  Complete(orderId, std::move(onComplete), std::move(onFailed)).Forget();
}

// The eating time starts at the tap, however long the player then spends buying what was missing.
Task<> BeachOrderController::Complete(std::string orderId, Action onComplete, Action onFailed) {
  Log::Info(Format("{0} CompleteOrder {1}", LogPrefix(), orderId));
  const DateTime eatingEnd = Now() + Data().EatingDuration;
  // A tap after the order has gone, or one while an earlier fill is buying what was missing, fills nothing.
  const Ref<IOrder> order = co_await TakeGoodsForFill(orderId);
  if (!order) {
    if (onFailed) onFailed();
    co_return;
  }
  UpdateOrderCommand(LocationItem(), orderId, true, false, eatingEnd).Execute().Forget();
  // Runs before CompleteOrderEvent, so the gift counter, which the sub-states raise in this
  // callback, already includes this order when the event's listeners hear of it.
  if (onComplete) onComplete();
  CurrentOrder = order;
  ExchangeNextOrders(orderId).Forget();
  if (Data().SendClip.IsSet())
    PlayEffectCommand{AssetReferenceAudioClip(Data().SendClip.AssetGuid())}.Execute().Forget();
  CompleteOrderEvent.Invoke(order);
  Message::LocationItem::Order::GiveItems::Publish(order->CategoryId(), order);
  Message::Orders::RewardReceived::Publish(
      CompleteOrderContainer{_ownData, CurrentOrder->GiveItems(), CurrentOrder->Customer(), std::nullopt});
}

Task<> BeachOrderController::ExchangeNextOrders(std::string servedOrderId) {
  NextOrders.clear();
  for (const Ref<IOrder>& order : GetOrders()) {
    // The served order stays, as it is the one being eaten. An order for which no replacement
    // could be made is left out of NextOrders.
    if (order->Id() == servedOrderId) continue;
    if (const Ref<IOrder> replacement = co_await ExchangeOrder(order)) NextOrders.push_back(replacement);
  }
}

Task<Ref<IOrder>> BeachOrderController::ExchangeOrder(Ref<IOrder> order) {
  Log::Info(Format("{0} ExchangeOrder: {1}", LogPrefix(), OrderExtensions::Dump(order)));
  LastClosedOrderOnThisSessionCustomerType = order->Customer();
  // Asking at the old order's position keeps the difficulty, so an easy order is followed by an
  // easy one and a hard one by a hard one. False leaves the preset ids to the first fill.
  const Ref<IOrder> replacement = co_await CreateOrder(GetCustomerId(false, order->Position()), CurrentLevel(), true);
  if (replacement) ExchangeOrderCommand(LocationItem(), order->Id(), replacement).Execute().Forget();
  co_return replacement;
}

Task<> BeachOrderController::OrderExpired(std::string orderId) {
  const Ref<IOrder> order = OrdersProvider()->GetOrder(orderId);
  // Expiry counts only for a served order, where it means that the eating time is over; for an
  // open or vanished order nothing is raised.
  if (order && order->State() == OrderState::Completed) CompletedOrderExpiredEvent.Invoke(order);
  co_return;
}

void BeachOrderController::SpeedUpOrder(const std::string& orderId) {
  Log::Info(Format("{0} SpeedUpOrder: orderId:{1}", LogPrefix(), orderId));
  const Ref<IOrder> order = OrdersProvider()->GetOrder(orderId);
  if (order && order->State() == OrderState::Completed) {
    // Only the end time moves to now. No event is raised here, as the end of eating is announced
    // from OrderExpired.
    UpdateOrderCommand(LocationItem(), orderId, true, false, Now()).Execute().Forget();
    return;
  }
  Log::Error(Format("{0} SpeedUpOrder: invalid order state, orderId:{1}, state:{2}", LogPrefix(), orderId,
                    order ? EnumName(order->State()) : std::string_view("none")));
}

void BeachOrderController::GiveReward(int giftCounter) {
  if (!CurrentOrder) return;
  GiveOrderReward(CurrentOrder, {nullptr, CurrentOrder->GiveItems(), CurrentOrder->Customer(), giftCounter},
                  ConsumableChangeReasonType::NotSpecified, false);
}

void BeachOrderController::GiveChainReward() {
  if (!CurrentOrder) return;
  const std::string& customer = CurrentOrder->Customer();
  Log::Info(Format("{0} GiveChainReward: give chain reward for {1}", LogPrefix(), customer));
  std::vector<Ref<IItemConsumableAttachment>> attachments;
  if (const auto& gifts = BaseData().OrdersGiftConfig)
    if (const OrdersGiftLevelsConfig* level = gifts->GetOrdersGiftByLevel(CurrentLevel());
        level && !level->_giftByIdConfigs.empty() && level->_giftByIdConfigs.front())
      for (const ConsumableInfo& item : level->_giftByIdConfigs.front()->GetRandomConsumables())
        attachments.push_back(New<ItemConsumableAttachment>(item.ItemConsumableConfig, item.Count));

  if (const Ref<CustomerConfig> config = GetCustomerConfigByTypeId(customer)) {
    if (const auto trait = config->TryGetTrait<ITemporaryChainRewardTrait>())
      if (const auto extra = trait->TryGetTemporaryReward()) attachments.push_back(extra);
  } else {
    // A customer without a config misses only the extra reward: the level's gift gathered above is
    // still passed on below.
    Log::Error("Cannot find customer config for " + customer);
  }
  if (BaseData().ProcessAttachments) BaseData().ProcessAttachments(attachments, CHAIN_GIFT_SOURCE, {});
  Message::LocationItem::Order::GiveItems::Publish(CurrentOrder->CategoryId(), CurrentOrder);
  Message::Other::Event::Publish("beach_gift");
}

}  // namespace Tidewell
