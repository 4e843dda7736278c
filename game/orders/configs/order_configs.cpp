/*
 * Turns stored order configs into answers for a given player level: which goods a customer asks
 * for and how many, which fixed order comes next, how likely a gift is, and which gift a chain
 * yields. Most lookups share one rule, the last entry at or below the level, and CustomerConfig
 * runs its entries through DecoratedOrderItems first so that they carry the customer's trait. The
 * Validate methods check what those lookups rely on, above all ascending levels, and report
 * problems as text instead of throwing. The registrations at the end cover the stored types.
 */
#include <cmath>
#include <numbers>
#include <optional>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/loop/engine.h"
#include "engine/render/sprite.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/drop_option_random.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/traits/trait_interfaces.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_gift_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/model/used_predefined_orders_model.h"

namespace Tidewell {
namespace {

float DrawBetween(float lowest, float highest) { return Engine::Current().GetRandom().Range(lowest, highest); }

// Casting a double outside the range of int is undefined, so the value is clamped first. NaN and
// infinities pass through no clamp and become 0.
int ToInt(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(
      std::clamp(value, double{std::numeric_limits<int>::min()}, double{std::numeric_limits<int>::max()}));
}

}  // namespace

// With numbers 2 to 4, a draw of 2.5 rounds to 2 and one of 3.5 to 4. A result of 3 at level 12
// with multiplier 0.1 then becomes 3.6, rounded up to 4. Level 0 or a multiplier that is not
// positive leaves the rounded draw unscaled.
int OrderItemsQuantity::GetRandomNumber(int level) const {
  const int number = ToInt(std::nearbyint(DrawBetween(static_cast<float>(_minNumber), static_cast<float>(_maxNumber))));
  if (level == 0 || !(_levelMultiplier > 0)) return number;
  return ToInt(std::ceil(static_cast<double>(_levelMultiplier) * level * number));
}

// Rounding up favours the higher numbers: between 1 and 3, a draw of 1.2 already gives 2, and 1
// comes only from a draw of exactly 1.
int OrderItemsQuantity::GetCeilRandomNumber(int level) const {
  const int number = ToInt(std::ceil(DrawBetween(static_cast<float>(_minNumber), static_cast<float>(_maxNumber))));
  if (level == 0 || !(_levelMultiplier > 0)) return number;
  return ToInt(std::ceil(static_cast<double>(_levelMultiplier) * level * number));
}

// Both ends of a range count, and where ranges overlap the earlier row wins.
float MaxConsumableOrderLogic::CurrentFrequency(int level) const {
  for (const auto& row : _frequencyByLevel)
    if (row._minLevel <= level && level <= row._maxLevel) return row._frequency;
  return 0;
}

// The counts of all the listed goods are added up, so holding much of one lowers the chance of the
// whole gift.
float GivesProbabilityDependsFromQuantity::DropProbability() const {
  int held = 0;
  for (const auto& config : Consumables())
    if (config) held += ConsumableUtility::GetConsumableCount(config->Uid());
  return DropProbability(held, _decreaseStep, _numberForMinProbability);
}

float GivesProbabilityDependsFromQuantity::DropProbability(int held, float decreaseStep, int numberForMinProbability) {
  if (numberForMinProbability <= 0) return decreaseStep;
  const double n = std::min(held, numberForMinProbability);
  const double step = decreaseStep;
  return static_cast<float>((1 - step) * 0.5 * (std::cos(std::numbers::pi * n / numberForMinProbability) + 1) + step);
}

// With a trait, the wrapped list is rebuilt on each call, so a reference to it or its elements
// holds only until the next call; copy the Ref out, as GetOrderItemsByLevel does. Null entries are
// dropped from the wrapped list but remain in the plain one, so callers still check for them.
const std::vector<Ref<IOrderItems>>& CustomerConfig::DecoratedOrderItems() const {
  const Ref<ITemporaryItemsTrait> trait = TryGetTrait<ITemporaryItemsTrait>();
  if (!trait) return _orderItems;
  _decoratedOrderItems.clear();
  for (const auto& entry : _orderItems)
    if (entry) _decoratedOrderItems.push_back(New<Tidewell::DecoratedOrderItems>(entry, trait));
  return _decoratedOrderItems;
}

Ref<IOrderItems> CustomerConfig::GetOrderItemsByLevel(int level) const {
  // A null entry reads as INT_MAX, which puts it above any ordinary player level.
  const auto* found = FindLevelBracket(DecoratedOrderItems(), level,
                                       [](const Ref<IOrderItems>& entry) { return entry ? entry->Level() : INT_MAX; });
  return found ? *found : nullptr;
}

Ref<IPredefinedOrderItems> CustomerConfig::GetPredefinedOrderItemsByLevel(
    int level, const std::vector<Ref<IPredefinedOrderItems>>& list) {
  const auto* found = FindLevelBracket(
      list, level, [](const Ref<IPredefinedOrderItems>& entry) { return entry ? entry->Level() : INT_MAX; });
  return found ? *found : nullptr;
}

bool CustomerConfig::HasOrders(int level) const {
  return std::ranges::any_of(DecoratedOrderItems(),
                             [&](const Ref<IOrderItems>& entry) { return entry && entry->Level() <= level; });
}

// Uses are looked up under the entry's level, not the player's. With entries at levels 1 and 5, a
// player at level 7 reads the counts kept for 5, so reaching a new entry starts on that entry's
// own count.
int CustomerConfig::GetUsedPredefinedOrderNumber(const IUsedPredefinedOrdersModel& model, int level) const {
  const Ref<IOrderItems> entry = GetOrderItemsByLevel(level);
  if (!entry) return 0;
  int used = 0;
  for (const std::string& customer : CustomerTypes) used += model.GetCount(customer, entry->Level());
  return used;
}

bool CustomerConfig::HasPredefinedOrders(const IUsedPredefinedOrdersModel& model, int level,
                                         bool alwaysCreateFromPredefined) const {
  const Ref<IOrderItems> entry = GetOrderItemsByLevel(level);
  if (!entry) return false;
  // With the flag, an entry is enough even if it lists no fixed orders, so GetPredefinedOrder can
  // still return null after a yes here.
  return alwaysCreateFromPredefined ||
         GetUsedPredefinedOrderNumber(model, level) < static_cast<int>(entry->PredefinedOrders().size());
}

Ref<PredefinedOrder> CustomerConfig::GetPredefinedOrder(const IUsedPredefinedOrdersModel& model, int level,
                                                        bool alwaysCreateFromPredefined) const {
  const Ref<IOrderItems> entry = GetOrderItemsByLevel(level);
  if (!entry) {
    Log::Error(Format("[Orders] no order items for level {0}", level));
    return nullptr;
  }
  const int count = static_cast<int>(entry->PredefinedOrders().size());
  int index = GetUsedPredefinedOrderNumber(model, level);
  if (alwaysCreateFromPredefined) {
    // With 3 fixed orders and 5 used, the index becomes 2, the last one. With none, it becomes 0,
    // which fails the bounds check below and ends in the error and null.
    index = std::min(index, std::max(0, count - 1));
    Log::Info(Format("[Orders] clamp usedPredefinedOrdersForLevel {0}", index));
  }
  if (index < count) return entry->PredefinedOrders()[index];
  Log::Error(Format("[Orders] no predefined orders for level {0}", level));
  return nullptr;
}

// Returns a reference, so a missing entry throws instead of giving null. The reference outlives
// the local entry because a wrapper hands on the list of the stored entry, which this config
// holds.
const std::vector<Ref<PredefinedOrder>>& CustomerConfig::PredefinedOrdersByLevel(int level) const {
  const Ref<IOrderItems> entry = GetOrderItemsByLevel(level);
  if (!entry) throw NotFoundError(Format("No order items of {0} for level {1}", Uid(), level));
  return entry->PredefinedOrders();
}

// The pointer leads into OrdersByLevels, so it must not be kept past a change to that list or the
// end of the config.
const OrderByLevel* OrdersLevelConfig::GetOrdersByLevel(int level) const {
  return FindLevelBracket(OrdersByLevels, level, [](const OrderByLevel& row) { return row._level; });
}

// Draws are not merged: two options that yield the same good leave two entries.
std::vector<ConsumableInfo> GiftByIdConfig::GetRandomConsumables() const {
  std::vector<ConsumableInfo> drawn;
  for (const auto& option : _dropOptionsRandom)
    if (option)
      if (auto item = option->GetRandomConsumable()) drawn.push_back(std::move(*item));
  for (const auto& option : _smartDropOptionsRandom)
    if (option)
      if (auto item = option->GetRandomConsumable()) drawn.push_back(std::move(*item));
  return drawn;
}

const OrdersGiftLevelsConfig* OrdersGiftConfig::GetOrdersGiftByLevel(int level) const {
  return FindLevelBracket(_giftByIdConfigs, level, [](const OrdersGiftLevelsConfig& row) { return row._level; });
}

namespace {

// A level lookup takes the last entry at or below the level: an entry at or below the one before it is never found.
template <class T, class LevelOf>
void CheckAscending(std::vector<std::string>& problems, const std::string& field, const std::vector<T>& list,
                    LevelOf levelOf) {
  // Levels 1, 5, 5, 3 give two problems, at index 2 and at index 3. A pair with a missing level is
  // passed over, and lists of fewer than two entries always pass.
  for (size_t index = 1; index < list.size(); ++index)
    if (const auto before = levelOf(list[index - 1]), level = levelOf(list[index]);
        before && level && *level <= *before)
      problems.push_back(Format("{0}[{1}]: the entries go up by level, {2} after {3}", field, index, *level, *before));
}

}  // namespace

// Gathers all problems instead of stopping at the first; an empty result means that none was
// found.
std::vector<std::string> CustomerConfig::Validate() const {
  std::vector<std::string> problems;
  if (CustomerTypes.empty() || IsBlank(CustomerTypes.front()))
    problems.push_back("CustomerTypes: a customer needs its type");
  const auto levelOf = [](const Ref<IOrderItems>& entry) {
    return entry ? std::optional{entry->Level()} : std::nullopt;
  };
  CheckAscending(problems, "_orderItems", _orderItems, levelOf);
  // Walks the stored entries, not the wrapped ones, so the reported index is the position in the
  // config.
  for (size_t index = 0; index < _orderItems.size(); ++index) {
    const Ref<IOrderItems>& entry = _orderItems[index];
    if (!entry) continue;
    // A good above the player's level drops out of a random order: an entry must keep one of its own level.
    bool asks = false;
    // Kept apart from asks so that an entry listing no goods, such as one with only fixed orders,
    // is not reported.
    bool asksAtItsLevel = false;
    const auto look = [&](const Ref<ItemConsumableConfig>& item) {
      if (!item) return;
      asks = true;
      asksAtItsLevel = asksAtItsLevel || item->Level() <= entry->Level();
    };
    for (const OrderItemsQuantity& group : entry->ItemsQuantities()) {
      for (const auto& type : group.Types()) look(type);
      // Rates count only when a group has no types, the same precedence that Types describes.
      if (group.Types().empty())
        for (const OrderItemRate& rate : group.Rates()) look(rate.Item());
    }
    if (asks && !asksAtItsLevel)
      problems.push_back(
          Format("_orderItems[{0}]: an entry of level {1} asks for no good of its level", index, entry->Level()));
    // A fixed order drawn from entries of its own is drawn from the one of the player's level.
    for (size_t fixed = 0; fixed < entry->PredefinedOrders().size(); ++fixed) {
      const Ref<PredefinedOrder>& order = entry->PredefinedOrders()[fixed];
      // The entry's own level is the lowest at which it can be chosen, so a match here also covers
      // higher player levels.
      if (order && !order->OrderItems().empty() && !GetPredefinedOrderItemsByLevel(entry->Level(), order->OrderItems()))
        problems.push_back(Format(
            "_orderItems[{0}]._predefinedOrders[{1}]: a fixed order drawn from its own entries has none by level {2}",
            index, fixed, entry->Level()));
    }
  }
  const auto& frequencies = MaxConsumableOrderLogic.FrequencyByLevel();
  for (size_t index = 0; index < frequencies.size(); ++index)
    if (!(frequencies[index]._frequency >= 0 && frequencies[index]._frequency <= 1))
      problems.push_back(
          Format("MaxConsumableOrderLogic._frequencyByLevel[{0}]._frequency: a chance lies between 0 and 1", index));
  return problems;
}

std::vector<std::string> OrdersLevelConfig::Validate() const {
  std::vector<std::string> problems;
  // Returns at once because front() below needs at least one row.
  if (OrdersByLevels.empty()) return {"OrdersByLevels: a giver needs a row from level 1"};
  if (OrdersByLevels.front()._level > 1)
    problems.push_back(
        Format("OrdersByLevels[0]: the first row starts at level 1, not {0}", OrdersByLevels.front()._level));
  CheckAscending(problems, "OrdersByLevels", OrdersByLevels,
                 [](const OrderByLevel& row) { return std::optional{row._level}; });
  return problems;
}

std::vector<std::string> OrdersGiftConfig::Validate() const {
  std::vector<std::string> problems;
  CheckAscending(problems, "_giftByIdConfigs", _giftByIdConfigs,
                 [](const OrdersGiftLevelsConfig& entry) { return std::optional{entry._level}; });
  return problems;
}

std::vector<std::string> GivesProbabilityDependsFromQuantity::Validate() const {
  if (_numberForMinProbability > 0) return {};
  return {"_numberForMinProbability: the lowest chance comes from 1 held on at the earliest"};
}

// Types with a Validate method use the checked form, the others the plain one. DecoratedOrderItems
// has no line here because it is built during lookups and never stored.
REGISTER_STORED(BaseOrdersByLevel);
REGISTER_STORED(OrderItems);
REGISTER_STORED(PredefinedOrderItems);
REGISTER_STORED(PredefinedOrder);
REGISTER_STORED(OrderGivesItem);
REGISTER_CHECKED_STORED(GivesProbabilityDependsFromQuantity);
REGISTER_CHECKED_STORED(CustomerConfig);
REGISTER_CHECKED_STORED(OrdersLevelConfig);
REGISTER_STORED(GiftByIdConfig);
REGISTER_CHECKED_STORED(OrdersGiftConfig);

}  // namespace Tidewell
