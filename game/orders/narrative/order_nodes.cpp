/*
 * Connects narrative nodes to orders in both directions. The action builds a fixed order and
 * passes it to the order commands, which place it on a location item. The triggers listen to order
 * messages, filter them by their stored settings and raise; each subscribes in OnInitialize and
 * lets go in OnRelease. The sell trigger also exposes a number for the length of its raise.
 */
#include "game/orders/narrative/order_nodes.h"

#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/model/basic_order.h"
#include "game/orders/orders_messages.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

std::vector<AssetUid> CreateOrderAction::GetAssets() const {
  std::vector<AssetUid> assets = BaseAction::GetAssets();
  if (_locationItemConfig) assets.emplace_back(_locationItemConfig->Address());
  return assets;
}

// The task is not awaited, so OnRun returns as soon as CreateOrder first suspends, possibly before
// the order is in place.
void CreateOrderAction::OnRun(const Ref<SharedData>&) { CreateOrder().Forget(); }

Task<> CreateOrderAction::CreateOrder() {
  const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
  // The empty check on CustomerTypes guards the front() call below.
  if (!items || !_locationItemConfig || !_customerConfig || _customerConfig->CustomerTypes.empty()) co_return;
  const LocationItems found = items->TryGetLocationItems(_locationItemConfig->Uid());
  if (found.empty()) co_return;
  const Ref<ILocationItem> item = found.front();

  const Ref<IOrder> order = New<BasicOrder>(_customerConfig, _customerConfig->CustomerTypes.front(), _orderType,
                                            OrderState::Idle, _userLevel, !_disableSkipOrder, false);
  const auto xp = Global::Config::Consumable::GetExperienceConfig();
  const auto coin = Global::Config::Consumable::GetCoinConfig();
  // Counts here are negative, so each is negated on the way into the order. An entry of -3 with a
  // sell price of 10 asks for 3 and pays 30 coins. Experience and coins merge into one entry each:
  // a second good of -2 at 5 brings the coins to 40.
  for (const ConsumableInfo& entry : _orderItems) {
    if (!entry.ItemConsumableConfig) continue;
    order->AddRequiredItem({entry.ItemConsumableConfig, -entry.Count});
    order->AddGiveItem({xp, -(entry.Count * entry.ItemConsumableConfig->OrderExperience())});
    order->AddGiveItem({coin, -(entry.Count * entry.ItemConsumableConfig->SellPrice())});
  }
  // These come on top of the pay worked out from the goods. The config check keeps an unset reward
  // from reaching Merge, which logs an error for an entry without a config.
  if (_givesExp.ItemConsumableConfig) order->AddGiveItem(_givesExp);
  if (_givesCoins.ItemConsumableConfig) order->AddGiveItem(_givesCoins);

  // Index 0 is valid only when the item has a stored order; otherwise a new one is created.
  if (!item->Model()->Orders().empty())
    co_await ExchangeOrderCommand(item, 0, order).Execute();
  else
    co_await CreateOrderCommand(item, order).Execute();
}

void OrderSellTrigger::OnInitialize() {
  _disposable = Message::LocationItem::Order::GiveItems::Subscribe(
      this,
      [this](const Message::LocationItem::Order::GiveItems& message) {
        const Ref<IOrder>& order = message.Order;
        if (!order) return;
        if (_isInTown && !LocationUtility::IsInTown()) return;
        // With the type check on, an empty list lets no order through.
        if (_checkOrderType && std::ranges::find(_orderTypes, order->GetOrderType()) == _orderTypes.end()) return;
        if (!_customer.empty() && _customer != order->Customer()) return;

        const bool reportsAmount = _consumableConfig && !IsBlank(_sharedDataKey);
        int value = 1;
        // Three sources for the value, in this order: the count of the required good, the reward
        // amount, or 1, which simply counts orders. An order asking for 4 of the required good
        // gives 4. An order without that good gives 0 and still raises.
        if (_requiredConsumableConfig) {
          value = 0;
          for (const ConsumableInfo& entry : _gives ? order->GiveItems() : order->RequiredItems())
            if (entry.ItemConsumableConfig && entry.ItemConsumableConfig->Uid() == _requiredConsumableConfig->Uid()) {
              value = entry.Count;
              break;
            }
        } else if (reportsAmount) {
          value = OrderExtensions::GetRewardAmount(*order, _consumableConfig->Uid());
        }
        // Written before Raise, so whatever the raise runs can already read it. It is the reward
        // amount even when the value came from the required good.
        if (reportsAmount && GetSharedData())
          GetSharedData()->SetValue(_sharedDataKey, OrderExtensions::GetRewardAmount(*order, _consumableConfig->Uid()));
        // The value is that of this raise only: counting conditions with several triggers read 0 from the others.
        _value = value;
        Raise();
        _value = 0;
      },
      Priority());
}

// The callback captures this, so the subscription must not outlive the trigger's active time.
void OrderSellTrigger::OnRelease() { _disposable = {}; }

void CollectRewardOrdersBoatTrigger::OnInitialize() {
  _disposable = Message::LocationItem::Order::CollectReward::Subscribe(
      this,
      [this](const Message::LocationItem::Order::CollectReward& message) {
        // Without _mustHaveGift, a collected reward raises whether or not it has a gift.
        if (!_mustHaveGift || message.Gift) Raise();
      },
      Priority());
}

void CollectRewardOrdersBoatTrigger::OnRelease() { _disposable = {}; }

void CollectedOrderGiftTrigger::OnInitialize() {
  _disposable = Message::LocationItem::Order::CollectGift::Subscribe(
      this,
      [this](const Message::LocationItem::Order::CollectGift& message) {
        // There is no switch for this check as in OrderSellTrigger: an empty list never raises.
        if (std::ranges::find(_orderTypes, message.OrderType) != _orderTypes.end()) Raise();
      },
      Priority());
}

void CollectedOrderGiftTrigger::OnRelease() { _disposable = {}; }

REGISTER_STORED(CreateOrderAction);
REGISTER_STORED(OrderSellTrigger);
REGISTER_STORED(CollectRewardOrdersBoatTrigger);
REGISTER_STORED(CollectedOrderGiftTrigger);
// The trait's methods are all inline in the header, so its registration is all that stands here.
REGISTER_STORED(OrderAvailableForLensTrait);

}  // namespace Tidewell
