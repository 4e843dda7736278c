#include <cmath>
#include <numbers>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "engine/render/sprite.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/drop_option_random.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/traits/trait_interfaces.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_gift_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/model/used_predefined_orders_model.h"

namespace Tidewell {
namespace {

float DrawBetween(float lowest, float highest) { return Engine::Current().GetRandom().Range(lowest, highest); }

int ToInt(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(
      std::clamp(value, double{std::numeric_limits<int>::min()}, double{std::numeric_limits<int>::max()}));
}

}  // namespace

int OrderItemsQuantity::GetRandomNumber(int level) const {
  const int number = ToInt(std::nearbyint(DrawBetween(static_cast<float>(_minNumber), static_cast<float>(_maxNumber))));
  if (level == 0 || !(_levelMultiplier > 0)) return number;
  return ToInt(std::ceil(static_cast<double>(_levelMultiplier) * level * number));
}

int OrderItemsQuantity::GetCeilRandomNumber(int level) const {
  const int number = ToInt(std::ceil(DrawBetween(static_cast<float>(_minNumber), static_cast<float>(_maxNumber))));
  if (level == 0 || !(_levelMultiplier > 0)) return number;
  return ToInt(std::ceil(static_cast<double>(_levelMultiplier) * level * number));
}

float MaxConsumableOrderLogic::CurrentFrequency(int level) const {
  for (const auto& row : _frequencyByLevel)
    if (row._minLevel <= level && level <= row._maxLevel) return row._frequency;
  return 0;
}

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

const std::vector<Ref<IOrderItems>>& CustomerConfig::DecoratedOrderItems() const {
  const Ref<ITemporaryItemsTrait> trait = TryGetTrait<ITemporaryItemsTrait>();
  if (!trait) return _orderItems;
  _decoratedOrderItems.clear();
  for (const auto& entry : _orderItems)
    if (entry) _decoratedOrderItems.push_back(New<Tidewell::DecoratedOrderItems>(entry, trait));
  return _decoratedOrderItems;
}

Ref<IOrderItems> CustomerConfig::GetOrderItemsByLevel(int level) const {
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
    index = std::min(index, std::max(0, count - 1));
    Log::Info(Format("[Orders] clamp usedPredefinedOrdersForLevel {0}", index));
  }
  if (index < count) return entry->PredefinedOrders()[index];
  Log::Error(Format("[Orders] no predefined orders for level {0}", level));
  return nullptr;
}

const std::vector<Ref<PredefinedOrder>>& CustomerConfig::PredefinedOrdersByLevel(int level) const {
  const Ref<IOrderItems> entry = GetOrderItemsByLevel(level);
  if (!entry) throw NotFoundError(Format("No order items of {0} for level {1}", Uid(), level));
  return entry->PredefinedOrders();
}

const OrderByLevel* OrdersLevelConfig::GetOrdersByLevel(int level) const {
  return FindLevelBracket(OrdersByLevels, level, [](const OrderByLevel& row) { return row._level; });
}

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

REGISTER_STORED(BaseOrdersByLevel);
REGISTER_STORED(OrderItems);
REGISTER_STORED(PredefinedOrderItems);
REGISTER_STORED(PredefinedOrder);
REGISTER_STORED(OrderGivesItem);
REGISTER_STORED(GivesProbabilityDependsFromQuantity);
REGISTER_STORED(CustomerConfig);
REGISTER_STORED(OrdersLevelConfig);
REGISTER_STORED(GiftByIdConfig);
REGISTER_STORED(OrdersGiftConfig);

}  // namespace Tidewell
