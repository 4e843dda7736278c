/*
 * Builds a live order and keeps its two lists of goods, those asked for and those given, with at
 * most one entry per config when goods are added through the add calls. Entries match by config
 * pointer, not by uid. FillOrder goes the other way and flattens the current state into a profile
 * record, where goods are keyed by config uid.
 */
#include "game/orders/model/basic_order.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/configs/customer_config.h"
#include "game/profile/items/order.h"

namespace Tidewell {

// A null customerConfig is accepted and leaves the order with an empty category.
BasicOrder::BasicOrder(Ref<Tidewell::CustomerConfig> customerConfig, std::string customer,
                       Tidewell::OrderType orderType, OrderState state, int userLevel, bool canSkip, bool gift)
    : _uid(_nextUid++),
      _customerConfig(std::move(customerConfig)),
      _userLevel(userLevel),
      _categoryId(_customerConfig ? _customerConfig->CategoryId : OrderCategoryId{}),
      _customer(std::move(customer)),
      _orderType(orderType),
      _state(state),
      _canSkip(canSkip),
      _gift(gift) {}

std::string BasicOrder::Id() const { return Format("{0}_{1}_{2}", EnumName(_orderType), _uid, _position); }

void BasicOrder::AddRequiredItem(ConsumableInfo entry) { Merge(_requiredItems, std::move(entry)); }

void BasicOrder::AddGiveItem(ConsumableInfo entry) { Merge(_giveItems, std::move(entry)); }

// Adding 2 and then 3 of one good leaves a single entry of 5. Only the count is taken from the
// later entry; the other fields stay as the first one set them.
void BasicOrder::Merge(std::vector<ConsumableInfo>& list, ConsumableInfo entry) {
  if (!entry.ItemConsumableConfig) {
    Log::Error(Format("[{0}] {1}, AddConsumable: {2}, {3}", "BasicOrder", OrderExtensions::Dump(Ref<IOrder>(this)),
                      false, true));
    return;
  }
  for (ConsumableInfo& known : list)
    if (known.ItemConsumableConfig == entry.ItemConsumableConfig) {
      known.Count += entry.Count;
      return;
    }
  list.push_back(std::move(entry));
}

void BasicOrder::SetGiveItem(ConsumableInfo entry) {
  for (ConsumableInfo& known : _giveItems)
    if (known.ItemConsumableConfig == entry.ItemConsumableConfig) {
      // Overwrites where Merge would add: an entry of 5 set to 2 becomes 2, not 7.
      known.Count = entry.Count;
      return;
    }
  _giveItems.push_back(std::move(entry));
}

bool BasicOrder::RemoveGiveItem(const ItemConsumableConfig& config) {
  const auto found = std::ranges::find_if(
      _giveItems, [&](const ConsumableInfo& entry) { return entry.ItemConsumableConfig.Get() == &config; });
  if (found == _giveItems.end()) return false;
  _giveItems.erase(found);
  return true;
}

void BasicOrder::FillOrder(Order& record) const {
  record.Customer = _customer;
  record.UserLevel = _userLevel;
  record.EndTime = 0;
  // The remaining time is stored as an absolute moment: with the clock at 1000 and 60 seconds
  // left, 1060 is written. 0 stands for an order without a timer.
  if (_endOrderTimer) record.EndTime = (ITimeService::Now() + _endOrderTimer->TimeLeft()).UnixSeconds();
  // An Idle order leaves both flags false.
  record.Complete = _state == OrderState::Completed;
  record.Skipped = _state == OrderState::Skipped;
  // Emptied first, so a record filled earlier keeps no goods that the order has since lost.
  record.Req.clear();
  for (const ConsumableInfo& entry : _requiredItems)
    if (entry.ItemConsumableConfig) record.Req[entry.ItemConsumableConfig->Uid()] = entry.Count;
  record.Gives.clear();
  // Entries marked IgnoreSerialization stay in the live order but never reach the record.
  for (const ConsumableInfo& entry : _giveItems)
    if (entry.ItemConsumableConfig && !entry.IgnoreSerialization)
      record.Gives[entry.ItemConsumableConfig->Uid()] = entry.Count;
  record.CanSkip = _canSkip;
  record.Gift = _gift;
}

}  // namespace Tidewell
