/*
 * Runs the boat's orders from fill to replacement. A fill, by goods or by booster, first starts
 * the turn-in of orders completed earlier, then works out the pay, fixes it on the order and marks
 * the order completed. OrderExpired is where the turn-in, a finished wait and a paid speed-up all
 * meet: it creates a replacement, exchanges it for the old order and pays only if the old one was
 * completed. Much of this runs as detached tasks, so order state is checked again after waits. The
 * gift is decided at the fill but handed out at the turn-in.
 */
#include "game/orders/boat/boat_orders_controller.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/traits/trait_interfaces.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_gift_config.h"
#include "game/orders/orders_messages.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/services/audio/audio_commands.h"

namespace Tidewell {
namespace {

// Starts the effect without waiting for it; an unset clip plays nothing.
void PlayOnce(const AssetReference& clip) {
  if (clip.IsSet()) PlayEffectCommand{AssetReferenceAudioClip(clip.AssetGuid())}.Execute().Forget();
}

}  // namespace

BoatOrdersController::BoatOrdersController(Ref<ILocationItem> locationItem, Ref<BoatOrdersControllerData> data)
    : OrderControllerOf(std::move(locationItem), std::move(data)) {}

// The base load has to finish first, since the loop goes through the orders it leaves behind. Each
// expiry is awaited before the next one starts.
Task<> BoatOrdersController::LoadOrders() {
  co_await BaseOrderController::LoadOrders();
  // A skipped order without a wait has nothing to wait for.
  for (const Ref<IOrder>& order : BaseOrderController::GetOrders(nullptr))
    if (order->State() == OrderState::Skipped && !order->EndOrderTimer()) co_await OrderExpired(order->Id());
}

// Tops the boat up to the number its level calls for. With 3 orders and a need of 5 it adds two;
// with 5 or more it adds none, and surplus orders stay.
Task<> BoatOrdersController::TryAddOrders() {
  const int current = static_cast<int>(OrdersProvider()->GetOrders(Id()).size());
  const int need = GetOrdersNumberByLevel(CurrentLevel());
  Log::Info(Format("{0} CreateOrder: TryAddOrders currentOrders:{1}, needOrders:{2}", LogPrefix(), current, need));
  for (int added = current; added < need; ++added) {
    const Ref<IOrder> order = co_await CreateOrder();
    // No order could be made, so the remaining places stay empty until the next call.
    if (!order) co_return;
    CreateOrderCommand(LocationItem(), order).Execute().Forget();
  }
}

// Reads the same booster kind as PayAtFill, so both depend on one setting.
Task<int> BoatOrdersController::GetOrderCoinsReward(Ref<IOrder> order) {
  co_return co_await OrderExtensions::GetCoinReward(order, Data().BenefitBoosterKind);
}

// Returns at once; the caller learns the outcome only through the callbacks.
void BoatOrdersController::CompleteOrder(const std::string& orderId, Action onComplete, Action onFailed) {
  Complete(orderId, std::move(onComplete), std::move(onFailed)).Forget();
}

// The id and callbacks are taken by value because the coroutine can outlive the caller's
// arguments.
Task<> BoatOrdersController::Complete(std::string orderId, Action onComplete, Action onFailed) {
  Log::Info(Format("{0} CompleteOrder {1}", LogPrefix(), orderId));
  ExpireCompletedOrders();
  // A tap after the order has gone, or one while an earlier fill is buying what was missing, fills nothing.
  const Ref<IOrder> order = co_await TakeGoodsForFill(orderId, ConsumableChangeReasonType::BoatOrderComplete);
  if (!order) {
    if (onFailed) onFailed();
    co_return;
  }
  // The pay is awaited before MarkCompleted runs, so the order is never marked completed without
  // its pay being known.
  MarkCompleted(order, co_await PayAtFill(order));
  Message::LocationItem::Order::GiveItems::Publish(order->CategoryId(), order);
  if (onComplete) onComplete();
}

void BoatOrdersController::CompleteOrderWithBooster(const std::string& boosterUid, const std::string& orderId,
                                                    Action onComplete, Action onFailed) {
  CompleteWithBooster(boosterUid, orderId, std::move(onComplete), std::move(onFailed)).Forget();
}

// Unlike Complete, this looks the order up itself and takes no goods; the booster is the whole
// price.
Task<> BoatOrdersController::CompleteWithBooster(std::string boosterUid, std::string orderId, Action onComplete,
                                                 Action onFailed) {
  Log::Info(Format("{0} CompleteOrder {1}", LogPrefix(), orderId));
  ExpireCompletedOrders();
  const Ref<IOrder> order = OrdersProvider()->GetOrder(orderId);
  bool spent = false;
  // Only an idle order costs a booster. A missing, skipped or completed one leaves spent false, as
  // does a cancelled purchase, and both end in onFailed.
  if (order && order->State() == OrderState::Idle) {
    try {
      spent = co_await SpendConsumableBoostersCommand{boosterUid, 1, "order"}.Execute();
    } catch (const CancelledError&) {
    }
  }
  // The pay is worked out before the state is checked again, so that no wait lies between that
  // check and MarkCompleted. A true spent also means the order is not null, which makes the state
  // check below valid.
  const std::vector<ConsumableInfo> pay = spent ? co_await PayAtFill(order) : std::vector<ConsumableInfo>{};
  // Filled in the meantime by a tap on its goods: the booster stays spent on nothing, so this is rare enough.
  if (!spent || order->State() != OrderState::Idle) {
    if (onFailed) onFailed();
    co_return;
  }
  MarkCompleted(order, pay);
  // The delivery counts only once the booster has been taken.
  Message::LocationItem::Order::GiveItems::Publish(order->CategoryId(), order);
  if (onComplete) onComplete();
}

// The fair wind raises the pay of an order filled while it blows, however long after the order is turned in: when the
// boat is back and the pier tapped, at the next fill, or after a restart. So the pay shown at the fill is fixed on the
// order as it is filled, stored with it, and the turn-in pays what the order holds.
Task<std::vector<ConsumableInfo>> BoatOrdersController::PayAtFill(Ref<IOrder> order) {
  co_return co_await OrderExtensions::GetBoostedRewards(order, Data().BenefitBoosterKind);
}

// Pay and gift are put on the order before the update command runs, because that command fills the
// stored record from the order. Anything set later would miss that write.
void BoatOrdersController::MarkCompleted(const Ref<IOrder>& order, const std::vector<ConsumableInfo>& pay) {
  for (const ConsumableInfo& reward : pay)
    if (reward.ItemConsumableConfig) order->SetGiveItem(reward);
  IncrementGiftsCounter(order);
  // DateTime::Min stands for no deadline: the command stores it as an end time of 0.
  UpdateOrderCommand(LocationItem(), order->Id(), true, false, DateTime::Min()).Execute().Forget();
}

// Starts the turn-ins without awaiting them, so several replacements can be under way when this
// returns.
void BoatOrdersController::ExpireCompletedOrders() {
  for (const Ref<IOrder>& order : OrdersProvider()->GetOrders(Id()))
    if (order->State() == OrderState::Completed) OrderExpired(order->Id()).Forget();
}

Task<> BoatOrdersController::OrderExpired(std::string orderId) {
  // A turn-in that is already being replaced, or an order that has gone, pays nothing more.
  if (!OrdersProvider()->HasOrder(orderId)) co_return;
  // Held across the wait for CreateOrder, so another call for the same id in that time stops at
  // the next line.
  const auto replacing = _replacing.TryHold(orderId);
  if (!replacing) co_return;

  Log::Info(Format("{0} OrderExpired, exchange order: orderId:{1}", LogPrefix(), orderId));
  // This reference keeps the old order usable for the pay and gift below, after it has been
  // exchanged.
  const Ref<IOrder> old = OrdersProvider()->GetOrder(orderId);
  LastClosedOrderOnThisSessionCustomerType = old->Customer();
  const Ref<IOrder> replacement = co_await CreateOrder();
  // Without a replacement nothing is exchanged or paid, and a completed order stays for a later
  // turn-in. The order is looked up again because it may have gone during the wait.
  if (!replacement || !OrdersProvider()->HasOrder(orderId)) co_return;
  ExchangeOrderCommand(LocationItem(), orderId, replacement).Execute().Forget();
  // A skipped order ends here: replaced, but with no pay and no gift.
  if (old->State() != OrderState::Completed) co_return;

  // The wind that blew at the fill is in the order's pay already (PayAtFill).
  GiveOrderReward(old, {nullptr, old->GiveItems(), old->Customer(), std::nullopt},
                  ConsumableChangeReasonType::NotSpecified, true);
  TryGiveChainReward(old);
}

void BoatOrdersController::SpeedUpOrder(const std::string& orderId) { SpeedUp(orderId, "").Forget(); }

void BoatOrdersController::SpeedUpOrderByBooster(const std::string& orderId, const std::string& boosterUid) {
  SpeedUp(orderId, boosterUid).Forget();
}

Task<> BoatOrdersController::SpeedUp(std::string orderId, std::string boosterUid) {
  Log::Info(Format("{0} SpeedUpOrder: orderId:{1}", LogPrefix(), orderId));
  const Ref<IOrder> order = OrdersProvider()->GetOrder(orderId);
  if (!order) co_return;
  // Only a skipped order has a wait to cut short; any other state is logged and nothing is spent.
  if (order->State() != OrderState::Skipped) {
    Log::Error(Format("{0} SpeedUpOrder: invalid order state, orderId:{1}, state:{2}", LogPrefix(), orderId,
                      EnumName(order->State())));
    co_return;
  }
  // No timer counts as no time left, and no cost table as a cost of 0.
  const TimeSpan left = order->EndOrderTimer() ? order->EndOrderTimer()->TimeLeft() : TimeSpan::zero();
  const int cost = TimeCostsConfig() ? TimeCostsConfig()->GetCost(left) : 0;
  // A cost below 1 replaces the order for free, even when a booster was offered. At a cost of 12,
  // the diamond path takes 12 diamonds and the booster path one booster.
  if (cost < 1) {
    OrderExpired(orderId).Forget();
    co_return;
  }
  const bool byBooster = !boosterUid.empty();
  try {
    // The wait may have ended while the player was buying what was lacking: then nothing is taken.
    co_await SpendConsumablesCommand{.ConsumableUid = byBooster ? boosterUid : DiamondConsumable->Uid(),
                                     .ConsumableCount = byBooster ? 1 : cost,
                                     .SpendReason = "speedupOrder",
                                     .SpendObjectName = orderId,
                                     .StillWanted = WhileOrderIs(orderId, OrderState::Skipped)}
        .Execute();
  } catch (const CancelledError&) {
    // A cancelled purchase leaves the order skipped and its wait running.
    co_return;
  }
  OrderExpired(orderId).Forget();
}

// Counts fills per customer. With OrdersToGetGift at 3, the counter goes 0 to 1, 1 to 2, and the
// third fill resets it to 0 and flags that order. At 1 or less, every fill earns the gift.
void BoatOrdersController::IncrementGiftsCounter(const Ref<IOrder>& order) {
  const Ref<CustomerConfig> config = GetCustomerConfigByTypeId(order->Customer());
  if (!config || !Data().GetGiftCounter || !Data().SetGiftCounter) return;
  const int counter = Data().GetGiftCounter(order->Customer());
  if (counter + 1 < config->OrdersToGetGift) {
    Data().SetGiftCounter(order->Customer(), counter + 1);
    return;
  }
  Data().SetGiftCounter(order->Customer(), 0);
  order->SetGift(true);
}

// Goes by the flag that IncrementGiftsCounter set at the fill, not by the counter, which may have
// moved on since.
void BoatOrdersController::TryGiveChainReward(const Ref<IOrder>& order) {
  if (!order->Gift()) {
    Message::Other::Event::Publish("collect_reward_orders_boat");
  } else {
    Log::Info(Format("{0} ExchangeOrder: give chain reward for {1}", LogPrefix(), order->Customer()));
    const Ref<CustomerConfig> config = GetCustomerConfigByTypeId(order->Customer());
    const OrdersGiftLevelsConfig* gifts =
        Data().OrdersGiftConfig ? Data().OrdersGiftConfig->GetOrdersGiftByLevel(CurrentLevel()) : nullptr;
    // Only the first gift entry for the current level is used. If there is none, a flagged order
    // brings no gift, and only the closing message is published.
    if (gifts && !gifts->_giftByIdConfigs.empty() && gifts->_giftByIdConfigs.front()) {
      // Draws without a consumable config are dropped, and the customer's trait may add one
      // temporary reward. Three draws with one dropped, plus that reward, make three attachments.
      std::vector<Ref<IItemConsumableAttachment>> attachments;
      for (const ConsumableInfo& drawn : gifts->_giftByIdConfigs.front()->GetRandomConsumables())
        if (drawn.ItemConsumableConfig)
          attachments.push_back(New<ItemConsumableAttachment>(drawn.ItemConsumableConfig, drawn.Count));
      if (config)
        if (const auto trait = config->TryGetTrait<ITemporaryChainRewardTrait>())
          if (auto extra = trait->TryGetTemporaryReward()) attachments.push_back(std::move(extra));
      if (Data().ProcessAttachments)
        Data().ProcessAttachments(attachments, "boat_chain",
                                  {ConsumableChangeReasonType::BoatGiftReceived, order->Customer()});
      PlayOnce(Data().GiftClip);
      Message::LocationItem::Order::CollectGift::Publish(order->CategoryId(), order->Customer(), Id());
      Message::LocationItem::Order::CollectReward::Publish(true);
    }
  }
  Message::Other::Event::Publish("first_time_rate_complete");
}

}  // namespace Tidewell
