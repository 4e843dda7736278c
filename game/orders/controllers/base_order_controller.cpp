/*
 * Runs one giver's orders from start to disposal: stored records become orders in the provider,
 * and skips, speed-ups, fills and rewards go out as commands, callbacks and messages. Start
 * resolves the currencies, loads the records and only then lets the subclass add orders. Expiries
 * come back as provider events, are filtered by order type and end in the subclass's OrderExpired.
 * Payments may wait on the player, so they carry a test that the order is still in the expected
 * state. Services and configs are read through the shared data object, and several helpers fall
 * back to null or zero when one is absent.
 */
#include "game/orders/controllers/base_order_controller.h"

#include "base/text/format.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/traits/trait_interfaces.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/item/location_item.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/model/basic_order.h"
#include "game/orders/orders_messages.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/consumable_config_commands.h"

namespace Tidewell {

BaseOrderController::BaseOrderController(Ref<ILocationItem> locationItem, Ref<BaseOrderControllerData> data)
    : _locationItem(std::move(locationItem)), _data(std::move(data)) {}

// OnOrderExchanged and OnOrderCreated are virtual, so calls through these member pointers reach a
// subclass's override. The two expiry handlers are private to the base and lead to OrderExpired
// instead.
void BaseOrderController::OnConstructed() {
  const Ref<IOrdersProvider> provider = _data->OrdersService;
  _providerHandlers += provider->OrderExpiredEvent.Subscribe(this, &BaseOrderController::OnOrderExpired);
  _providerHandlers += provider->SkippedOrderExpiredEvent.Subscribe(this, &BaseOrderController::OnSkippedOrderExpired);
  _providerHandlers += provider->OrderExchangedEvent.Subscribe(this, &BaseOrderController::OnOrderExchanged);
  _providerHandlers += provider->OrderCreatedEvent.Subscribe(this, &BaseOrderController::OnOrderCreated);
}

BaseOrderController::~BaseOrderController() = default;

Task<> BaseOrderController::Start() {
  // The currencies come first: generated orders put CoinConsumable and XpConsumable among their
  // rewards, and SpeedUpOrder reads the uid of DiamondConsumable to charge the player.
  CoinConsumable = Global::Config::Consumable::GetCoinConfig();
  DiamondConsumable = Global::Config::Consumable::GetDiamondConfig();
  XpConsumable = Global::Config::Consumable::GetExperienceConfig();
  _subscribe = Message::Location::Event::LocationsUpdated::Subscribe(this, &BaseOrderController::OnMessage, 0);
  Log::Info(LogPrefix() + " initialize");
  // Awaited before TryAddOrders, so that the stored orders are already in the provider when the
  // subclass adds to them and when FindCustomer weighs the customers on show.
  co_await LoadOrders();
  co_await TryAddOrders();
}

void BaseOrderController::Dispose() {
  if (_data->OrdersService) _data->OrdersService->RemoveOrdersByType(Id());
  _subscribe = {};
  // A new controller of this giver may come while the provider lives on; this one hears nothing more.
  _providerHandlers.Clear();
}

// The test captures the provider and the id, not the controller, so it does not depend on the
// controller's lifetime. HasOrder is asked before GetOrder, so an order that has gone simply
// answers false.
std::function<bool()> BaseOrderController::WhileOrderIs(std::string orderId, OrderState state) const {
  return [provider = OrdersProvider(), orderId = std::move(orderId), state] {
    return provider->HasOrder(orderId) && provider->GetOrder(orderId)->State() == state;
  };
}

// Looks the order up, then spends its required items while StillWanted keeps checking that it is
// idle. It changes neither the order's state nor its record; that is left to the caller, who must
// treat null as nothing to complete.
Task<Ref<IOrder>> BaseOrderController::TakeGoodsForFill(std::string orderId,
                                                        std::optional<ConsumableChangeReasonType> reason) {
  const Ref<IOrdersProvider> provider = OrdersProvider();
  const Ref<IOrder> order = provider->HasOrder(orderId) ? provider->GetOrder(orderId) : nullptr;
  if (!order) co_return nullptr;
  try {
    co_await SpendConsumablesCommand{
        .Consumables = order->RequiredItems(),
        .SpendReason = "order",
        .SpendObjectName = order->Customer(),
        .ChangeReason = reason ? ConsumableChangeReason{*reason, order->Customer()} : ConsumableChangeReason{},
        // A second tap, or the customer leaving, while the player was buying.
        .StillWanted = WhileOrderIs(orderId, OrderState::Idle)}
        .Execute();
  } catch (const CancelledError&) {
    // Only a cancellation turns into null here; any other exception from the spending passes on to
    // the caller.
    co_return nullptr;
  }
  co_return order;
}

std::string BaseOrderController::LogPrefix() const { return Format("[Orders|{0}]", EnumName(Id())); }

Ref<IOrdersProvider> BaseOrderController::OrdersProvider() const { return _data->OrdersService; }
const std::vector<Ref<CustomerConfig>>& BaseOrderController::CustomerConfigs() const { return _data->CustomerConfigs; }
Ref<OrdersLevelConfig> BaseOrderController::OrdersLevelConfig() const { return _data->OrdersLevelConfig; }
Ref<TimeCostsConfig> BaseOrderController::TimeCostsConfig() const { return _data->TimeCostsConfig; }
Ref<IProfileService> BaseOrderController::ProfileService() const { return _data->ProfileService; }
Ref<ITimeService> BaseOrderController::TimeService() const { return _data->TimeService; }
uint32_t BaseOrderController::LocationItemId() const { return _locationItem->Model()->ItemId(); }

// Null when the giver set no getter; generation then behaves as if no customer had predefined
// orders.
Ref<IUsedPredefinedOrdersModel> BaseOrderController::UsedPredefinedOrders() const {
  return _data->GetUsedPredefinedOrders ? _data->GetUsedPredefinedOrders() : nullptr;
}

int BaseOrderController::CurrentLevel() const { return _data->LevelProvider->LevelCount(); }

// Falls back to the static clock when the data carries no time service, so end times can be worked
// out either way.
DateTime BaseOrderController::Now() const {
  return _data->TimeService ? _data->TimeService->CurrentTime() : ITimeService::Now();
}

// Null without a config or below its first level. SkipOrder and SpeedUpOrder then use a zero wait,
// and order generation from a list of goods gives up.
const OrderByLevel* BaseOrderController::CurrentLevelRow() const {
  return _data->OrdersLevelConfig ? _data->OrdersLevelConfig->GetOrdersByLevel(CurrentLevel()) : nullptr;
}

int BaseOrderController::GetOrdersNumberByLevel(int level) const {
  const OrderByLevel* row = _data->OrdersLevelConfig ? _data->OrdersLevelConfig->GetOrdersByLevel(level) : nullptr;
  return row ? row->OrdersNumber() : 0;
}

// The null pointer becomes an empty function, which the overload below takes as no filter.
std::vector<Ref<IOrder>> BaseOrderController::GetOrders() { return GetOrders(nullptr); }

std::vector<Ref<IOrder>> BaseOrderController::GetOrders(const std::function<bool(const IOrder&)>& predicate) const {
  std::vector<Ref<IOrder>> orders;
  for (const Ref<IOrder>& order : _data->OrdersService->GetOrders(Id()))
    if (!predicate || predicate(*order)) orders.push_back(order);
  Sort(orders, [](const Ref<IOrder>& order) { return order->Position(); });
  return orders;
}

bool BaseOrderController::HasCompletedOrders() const {
  return !GetOrders([](const IOrder& order) { return order.State() == OrderState::Completed; }).empty();
}

// Goes through the virtual GetOrders, so which completed order is first follows the giver's own
// display order, not necessarily the position.
bool BaseOrderController::HasChainGift() {
  for (const Ref<IOrder>& order : GetOrders())
    if (order->State() == OrderState::Completed) return order->Gift();
  return false;
}

BaseOrderController::GiftProgress BaseOrderController::GetCustomerGiftProgress(const std::string& customer) const {
  const Ref<CustomerConfig> config = GetCustomerConfigByTypeId(customer);
  return {config ? config->OrdersToGetGift : 0, _data->GetGiftCounter ? _data->GetGiftCounter(customer) : 0};
}

// The first config that lists the customer wins, so the order of CustomerConfigs matters when two
// of them share a type. Null entries are passed over.
Ref<CustomerConfig> BaseOrderController::GetCustomerConfigByTypeId(const std::string& customer) const {
  for (const Ref<CustomerConfig>& config : _data->CustomerConfigs)
    if (config && std::ranges::find(config->CustomerTypes, customer) != config->CustomerTypes.end()) return config;
  return nullptr;
}

// A failed load becomes a logged null, so one missing item does not stop the loading of the
// others. Cancellation is rethrown, because it must end the awaiting work as well.
Task<Ref<ItemConsumableConfig>> BaseOrderController::GetItemConsumableConfigById(std::string uid) {
  Ref<ItemConsumableConfig> config;
  try {
    config = co_await LoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute();
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception&) {
  }
  if (!config) Log::Error(Format("{0} GetItemConsumableConfigById no config {1}", LogPrefix(), uid));
  co_return config;
}

Task<int> BaseOrderController::GetOrderCoinsReward(Ref<IOrder> order) {
  co_return OrderExtensions::GetCoinReward(*order);
}

// Works on a copy of the record list, since each LoadOrder can suspend and the loop must not
// depend on the list meanwhile. The index becomes the position even when a record is passed over:
// if record 1 is null, record 2 still gets position 2.
Task<> BaseOrderController::LoadOrders() {
  Log::Info(LogPrefix() + " LoadOrders");
  const std::vector<Ref<Order>> records = _data->ActiveOrders;
  for (int position = 0; position < static_cast<int>(records.size()); ++position)
    co_await LoadOrder(position, records[position]);
}

Task<> BaseOrderController::LoadOrder(int position, Ref<Order> record) {
  if (!record) co_return;
  const Ref<CustomerConfig> config = GetCustomerConfigByTypeId(record->Customer);
  // A customer that the content no longer has keeps its place, and nothing is written over it.
  if (!config) co_return;

  const auto order = New<BasicOrder>(config, record->Customer, Id(), OrderState::Idle, record->UserLevel,
                                     record->CanSkip, record->Gift);
  order->SetPosition(position);
  // Zero becomes the earliest date, and the largest signed 32-bit and 64-bit values both become
  // the latest one; anything else is read as Unix seconds.
  const DateTime endTime = record->EndTime == 0 ? DateTime::Min()
                           : record->EndTime == 2147483647 || record->EndTime == INT64_MAX
                               ? DateTime::Max()
                               : DateTime::FromUnixSeconds(record->EndTime);
  // Complete outranks Skipped when a record has both flags.
  order->SetState(record->Complete ? OrderState::Completed : record->Skipped ? OrderState::Skipped : OrderState::Idle);
  // A good whose config cannot be loaded is left out, and the order keeps the rest.
  for (const auto& [uid, count] : Order::Counts(record->Req))
    if (const auto item = co_await GetItemConsumableConfigById(uid)) order->AddRequiredItem({item, count});
  for (const auto& [uid, count] : Order::Counts(record->Gives))
    if (const auto item = co_await GetItemConsumableConfigById(uid)) order->AddGiveItem({item, count});
  Log::Info(Format("{0} LoadOrders, position: {1}, {2}", LogPrefix(), position, OrderExtensions::Dump(order)));

  // An order left with neither goods nor rewards is not handed to the provider, though its
  // position stays taken.
  if (order->RequiredItems().empty() && order->GiveItems().empty()) co_return;
  // The trait is worked out from the coin reward, so the stored rewards must be on the order by
  // now. AddOrder comes last and passes on a finished order.
  AddTraitRewardsToOrder(*config, order);
  _data->OrdersService->AddOrder(order, endTime);
}

void BaseOrderController::OnMessage(const Message::Location::Event::LocationsUpdated&) {
  const Ref<IOrdersProvider> provider = _data->OrdersService;
  if (!provider) return;
  for (const Ref<IOrder>& order : provider->GetOrders(Id())) {
    const auto config = std::ranges::find_if(_data->CustomerConfigs, [&](const Ref<CustomerConfig>& customer) {
      return customer && !customer->CustomerTypes.empty() && customer->CustomerTypes.front() == order->Customer();
    });
    if (config == _data->CustomerConfigs.end()) continue;
    // Not awaited, as a message handler cannot suspend. The coroutine's own Ref parameters keep
    // the order and the trait alive until it ends.
    if (const auto trait = (*config)->TryGetTrait<ITemporaryItemsTrait>()) ReapplyTrait(order, trait).Forget();
  }
}

// Coins come from the virtual GetOrderCoinsReward, so a subclass can base the trait on another
// amount than the order's present coin reward.
Task<> BaseOrderController::ReapplyTrait(Ref<IOrder> order, Ref<ITemporaryItemsTrait> trait) {
  const int coins = co_await GetOrderCoinsReward(order);
  trait->ImplementTraitToOrder(order, coins);
}

void BaseOrderController::SkipOrder(const std::string& orderId) {
  Log::Info(Format("{0} SkipOrder: orderId:{1}", LogPrefix(), orderId));
  const OrderByLevel* row = CurrentLevelRow();
  // With a wait of 300 seconds, an order skipped at 12:00 ends at 12:05; without a level row it
  // ends at once.
  const DateTime endTime = Now() + (row ? row->RecreateSkipedTime() : TimeSpan::zero());
  UpdateOrderCommand(_locationItem, orderId, false, true, endTime).Execute().Forget();
}

Ref<IOrder> BaseOrderController::SkippedOrderToSpeedUp(const std::string& orderId) const {
  Log::Info(Format("{0} SpeedUpOrder: orderId:{1}", LogPrefix(), orderId));
  const Ref<IOrder> order = OrdersProvider()->GetOrder(orderId);
  // A null order is passed on without the error line below, which is for an order in another
  // state.
  if (!order || order->State() == OrderState::Skipped) return order;
  Log::Error(Format("{0} SpeedUpOrder: invalid order state, orderId:{1}, state:{2}", LogPrefix(), orderId,
                    EnumName(order->State())));
  return nullptr;
}

void BaseOrderController::SpeedUpOrder(const std::string& orderId) {
  const Ref<IOrder> order = SkippedOrderToSpeedUp(orderId);
  if (!order) return;
  const OrderByLevel* row = CurrentLevelRow();
  const DateTime endTime = Now() + (row ? row->ArriveDelay() : TimeSpan::zero());
  // The price depends on the wait still left, so this is read before the update replaces the end
  // time. An order without a timer counts as having no time left.
  const TimeSpan left = order->EndOrderTimer() ? order->EndOrderTimer()->TimeLeft() : TimeSpan::zero();
  const int price = _data->TimeCostsConfig ? _data->TimeCostsConfig->GetCost(left) : 0;
  // Taking the closure by value (this auto) puts its captures into the coroutine's frame. With an
  // ordinary lambda they would die with this function, while the coroutine may still be suspended.
  const auto update = [item = _locationItem, orderId, endTime](this auto) -> Task<> {
    co_await UpdateOrderCommand(item, orderId, false, true, endTime).Execute();
  };
  // A price of zero or less skips the payment, and DiamondConsumable is not needed for the update.
  if (price < 1) {
    update().Forget();
    return;
  }
  const auto pay = [price, orderId, diamond = DiamondConsumable,
                    stillSkipped = WhileOrderIs(orderId, OrderState::Skipped), update](this auto) -> Task<> {
    // The update runs only once the spending has returned; if that throws, the order keeps its old
    // end time. StillWanted covers an order whose wait runs out while the player is buying
    // diamonds.
    co_await SpendConsumablesCommand{.ConsumableUid = diamond->Uid(),
                                     .ConsumableCount = price,
                                     .SpendReason = "speedupOrder",
                                     .SpendObjectName = orderId,
                                     .StillWanted = stillSkipped}
        .Execute();
    co_await update();
  };
  pay().Forget();
}

// Turns the rewards that have a config into attachments and passes them to the giver's callback
// before the message goes out. A null order is allowed and gives an empty customer as the context.
void BaseOrderController::GiveOrderReward(const Ref<IOrder>& order, CompleteOrderContainer completionData,
                                          ConsumableChangeReasonType reasonType, bool publishRewardMessage) {
  std::vector<Ref<IItemConsumableAttachment>> attachments;
  for (const ConsumableInfo& reward : completionData.ConsumableInfos)
    if (reward.ItemConsumableConfig)
      attachments.push_back(New<ItemConsumableAttachment>(reward.ItemConsumableConfig, reward.Count));
  if (_data->ProcessAttachments)
    _data->ProcessAttachments(attachments, "order", ConsumableChangeReason{reasonType, order ? order->Customer() : ""});
  // Set before publishing, so that receivers of the message find this giver's data in it.
  completionData.ControllerData = _data;
  if (publishRewardMessage) Message::Orders::RewardReceived::Publish(std::move(completionData));
}

void BaseOrderController::OnOrderExpired(Ref<IOrder> order) {
  // The provider's events are not limited to one type, so orders of other givers are dropped here.
  if (order->GetOrderType() != Id()) return;
  Log::Info(Format("{0} OnOrderExpired {1}", LogPrefix(), order->Id()));
  OrderExpired(order->Id()).Forget();
}

void BaseOrderController::OnSkippedOrderExpired(Ref<IOrder> order) {
  if (order->GetOrderType() != Id()) return;
  Log::Info(Format("{0} OnSkippedOrderExpired {1}", LogPrefix(), order->Id()));
  OrderExpired(order->Id()).Forget();
}

}  // namespace Tidewell
