// How a controller makes new orders: who comes, whether a fixed or a random order, which goods and how many, and
// what they pay.

#include <cmath>

#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/core/collections/lists.h"
#include "game/core/collections/random_picks.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/traits/trait_interfaces.h"
#include "game/economy/fields/crop_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/configs/orders_level_config.h"
#include "game/orders/controllers/base_order_controller.h"
#include "game/orders/model/basic_order.h"
#include "game/orders/model/used_predefined_orders_model.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/content/commands/consumable_config_commands.h"

namespace Tidewell {
namespace {

float DrawBetween(float lowest, float highest) { return Engine::Current().GetRandom().Range(lowest, highest); }

// Halves go to the even neighbour.
int RoundToEven(double value) {
  // NaN and infinity have no int value, and casting them would be undefined behaviour; the clamp
  // below guards finite values that are too large in the same way. In the default rounding mode
  // 2.5 gives 2 and 3.5 gives 4.
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(value), double{INT_MIN}, double{INT_MAX}));
}

// Answers an index into the weights. Callers must pass a list that is not empty: they cap the
// index at size() - 1, which would wrap around for an empty one.
size_t PickByWeight(const std::vector<float>& weights) {
  return Detail::IndexByWeight(weights, Engine::Current().GetRandom());
}

}  // namespace

// Starts an idle order that may be skipped and carries no gift flag. It is stamped with the
// player's current level, even when the caller generates for another level.
Ref<IOrder> BaseOrderController::NewOrder(const Ref<CustomerConfig>& config, const std::string& customer) const {
  return New<BasicOrder>(config, customer, Id(), OrderState::Idle, CurrentLevel(), true, false);
}

// Customers with predefined orders still to give come first and shut out all others; only when
// there are none do those with any orders at this level take part. An empty string means that
// nobody can come.
std::string BaseOrderController::FindCustomer() {
  const int level = CurrentLevel();
  const Ref<IUsedPredefinedOrdersModel> used = UsedPredefinedOrders();
  std::vector<Ref<CustomerConfig>> candidates;
  for (const auto& config : BaseData().CustomerConfigs)
    if (config && used && config->HasPredefinedOrders(*used, level, false)) candidates.push_back(config);
  if (candidates.empty())
    for (const auto& config : BaseData().CustomerConfigs)
      if (config && config->HasOrders(level)) candidates.push_back(config);
  if (candidates.empty()) return "";

  const std::vector<Ref<IOrder>> shown = GetOrders();
  std::vector<std::string> types;
  std::vector<float> weights;
  for (const auto& config : candidates)
    for (const std::string& type : config->CustomerTypes) {
      // Each idle order of the same type cuts the weight to a tenth, and so does being the last
      // customer recorded. A type with two idle orders that was also the last one ends at 0.001
      // against 1 for a fresh type. The weight stays above zero, so a lone customer can still
      // come.
      float weight = 1;
      for (const Ref<IOrder>& order : shown)
        if (order->State() == OrderState::Idle && order->Customer() == type) weight *= 0.1f;
      if (type == LastClosedOrderOnThisSessionCustomerType) weight *= 0.1f;
      types.push_back(type);
      weights.push_back(weight);
    }
  if (types.empty()) return "";
  return types.at(std::min(PickByWeight(weights), types.size() - 1));
}

// Having no customer is a normal outcome here, logged as information and answered with null.
// Predefined orders are tried but not forced.
Task<Ref<IOrder>> BaseOrderController::CreateOrder() {
  const std::string customer = FindCustomer();
  if (customer.empty()) {
    Log::Info(LogPrefix() + " CreateOrder: customer not found");
    co_return nullptr;
  }
  Log::Info(Format("{0} CreateOrder: choose customer {1}", LogPrefix(), customer));
  co_return co_await CreateOrder(customer, CurrentLevel(), false);
}

// Tries a predefined order first and returns it as it is, without multiplier, trait or random
// gifts. Only when there is none does it build a random order from the goods of the level. Null
// means that the customer, its goods or the level row was not found.
Task<Ref<IOrder>> BaseOrderController::CreateOrder(std::string customer, int level, bool alwaysCreateFromPredefined) {
  const Ref<CustomerConfig> config = GetCustomerConfigByTypeId(customer);
  if (!config) {
    Log::Warning(LogPrefix() + " customer not found");
    co_return nullptr;
  }
  if (const Ref<IOrder> predefined =
          co_await TryCreatePredefinedOrder(customer, level, config, alwaysCreateFromPredefined)) {
    // Recorded when the order is made, so the very next FindCustomer already holds this customer
    // back.
    LastClosedOrderOnThisSessionCustomerType = predefined->Customer();
    co_return predefined;
  }
  const Ref<IOrderItems> orderItems = config->GetOrderItemsByLevel(level);
  if (!orderItems) {
    Log::Error(Format("{0} no order items for level {1}", LogPrefix(), level));
    co_return nullptr;
  }
  const float draw = DrawBetween(0, 1);
  const auto& logic = config->MaxConsumableOrderLogic;
  // The draw decides how often the order is made from what the player has in storage: at a
  // frequency of 0.3, a draw of 0.25 does so and 0.6 does not. A storage kind of nothing turns
  // this off whatever the draw.
  const bool useLogic = draw < logic.CurrentFrequency(level) && !logic.GetStorageKind().IsNothing();
  const Ref<IOrder> order = co_await CreateOrder(orderItems, config, customer, useLogic);
  if (!order) {
    Log::Error(LogPrefix() + " can't create order");
    co_return nullptr;
  }
  // The order of these steps matters. The trait is worked out from the coins after the multiplier,
  // and the random gifts come last, so coins among them are neither scaled nor counted by the
  // trait.
  ApplyCustomerMultiplier(*config, order);
  AddTraitRewardsToOrder(*config, order);
  LastClosedOrderOnThisSessionCustomerType = order->Customer();
  for (ConsumableInfo& gift : GetRandomRewardItems(level)) order->AddGiveItem(std::move(gift));
  Log::Info(Format("{0} Create order: {1}", LogPrefix(), OrderExtensions::Dump(order)));
  co_return order;
}

// Null sends the caller on to a random order, whether the model is absent, no predefined order is
// left or its goods do not fit the level.
Task<Ref<IOrder>> BaseOrderController::TryCreatePredefinedOrder(std::string customer, int level,
                                                                Ref<CustomerConfig> config,
                                                                bool alwaysCreateFromPredefined) {
  const Ref<IUsedPredefinedOrdersModel> used = UsedPredefinedOrders();
  if (!used || !config->HasPredefinedOrders(*used, level, alwaysCreateFromPredefined)) co_return nullptr;
  const Ref<PredefinedOrder> predefined = config->GetPredefinedOrder(*used, level, alwaysCreateFromPredefined);
  if (!predefined) {
    Log::Error(Format("[{0} no predefined order items for level {1}", LogPrefix(), level));
    co_return nullptr;
  }

  // Counted under the first level of its entry, where the config reads it, so that it is not offered again above
  // that level.
  const Ref<IOrderItems> entry = config->GetOrderItemsByLevel(level);
  // For an entry that starts at level 5 and a player at level 7, the use is counted under 5;
  // without an entry it is counted under 7.
  const int countLevel = entry ? entry->Level() : level;
  const int count = used->GetCount(customer, countLevel);
  UpdateModelCommand<IUsedPredefinedOrdersModel>([customer, countLevel, count](Ref<IUsedPredefinedOrdersModel> model) {
    model->SetCount(customer, countLevel, count + 1);
  })
      .Execute()
      .Forget();

  // A predefined order comes in two forms: a list of goods by level, from which kinds and numbers
  // are still drawn, or a fixed list of items, handled further down. The first never uses the
  // storage logic, hence the false below.
  if (!predefined->OrderItems().empty()) {
    const Ref<IPredefinedOrderItems> items =
        CustomerConfig::GetPredefinedOrderItemsByLevel(level, predefined->OrderItems());
    if (!items) {
      Log::Error(Format("{0} predefined order of {1} has no goods for level {2}", LogPrefix(), customer, level));
      co_return nullptr;
    }
    co_return co_await CreateOrder(items, config, customer, false);
  }

  const Ref<IOrder> order = NewOrder(config, customer);
  for (const PredefinedOrderItem& item : predefined->Orders()) {
    if (!item._item) continue;
    // Counts are negated on their way into the order: an entry of -3 asks for 3.
    order->AddRequiredItem({item._item, -item._count});
    if (!predefined->ConsumableAttachments().empty()) {
      for (const auto& attachment : predefined->ConsumableAttachments())
        if (attachment && attachment->GetItemConsumableConfig())
          order->AddGiveItem({attachment->GetItemConsumableConfig(), attachment->Count()});
      continue;
    }
    // Without attachments the item pays by its own price and experience. The same negation
    // applies, so -3 at a sell price of 5 pays 15 coins.
    order->AddGiveItem({CoinConsumable, -(item._count * item._item->SellPrice())});
    order->AddGiveItem({XpConsumable, -(item._count * item._item->OrderExperience())});
  }
  Log::Info(Format("{0} Create predefined order: {1}", LogPrefix(), OrderExtensions::Dump(order)));
  co_return order;
}

// Builds the fixed-item orders of one customer in one go. No value means that no customer was
// found, while an empty list means that the customer has no predefined orders left. Rewards come
// from the attachments alone, and the used counts are read but not raised here.
Task<std::optional<std::vector<Ref<IOrder>>>> BaseOrderController::CreatePredefinedOrders() {
  const std::string customer = FindCustomer();
  if (customer.empty()) {
    Log::Info(LogPrefix() + " CreateOrder: customer not found");
    co_return std::nullopt;
  }
  const Ref<CustomerConfig> config = GetCustomerConfigByTypeId(customer);
  if (!config) {
    Log::Warning(LogPrefix() + " customer not found");
    co_return std::nullopt;
  }
  std::vector<Ref<IOrder>> orders;
  const int level = CurrentLevel();
  const Ref<IUsedPredefinedOrdersModel> used = UsedPredefinedOrders();
  if (used && config->HasPredefinedOrders(*used, level, false))
    for (const Ref<PredefinedOrder>& predefined : config->PredefinedOrdersByLevel(level)) {
      if (!predefined) continue;
      const Ref<IOrder> order = NewOrder(config, customer);
      for (const PredefinedOrderItem& item : predefined->Orders())
        if (item._item) order->AddRequiredItem({item._item, -item._count});
      for (const auto& attachment : predefined->ConsumableAttachments())
        if (attachment && attachment->GetItemConsumableConfig())
          order->AddGiveItem({attachment->GetItemConsumableConfig(), attachment->Count()});
      Log::Info(Format("{0} Create predefined order: {1}", LogPrefix(), OrderExtensions::Dump(order)));
      orders.push_back(order);
    }
  co_return orders;
}

Task<Ref<IOrder>> BaseOrderController::CreateOrder(Ref<IPredefinedOrderItems> orderItems, Ref<CustomerConfig> config,
                                                   std::string customer, bool useMaxConsumableLogic) {
  const int level = CurrentLevel();
  // Each generation has an order of its own, so that generations in flight together never mix.
  const Ref<IOrder> order = NewOrder(config, customer);
  // When the storage has nothing suitable, the order is still untouched and the ordinary draw
  // below goes on with it. This path needs no level row and does not apply its cost limit.
  if (useMaxConsumableLogic && co_await TryMakeMaxConsumableOrder(order, config)) co_return order;

  int kindsLeft = RandomInRange(orderItems->MinNumber(), orderItems->MaxNumber() + 1);

  std::vector<Ref<ItemConsumableConfig>> candidates;
  std::vector<float> weights;
  std::vector<std::pair<std::string, const OrderItemsQuantity*>> groupByUid;
  // A good named by two groups is listed twice among the candidates, so it has two chances, but
  // its number is drawn from the range of the later group.
  const auto setGroup = [&](const std::string& uid, const OrderItemsQuantity* group) {
    for (auto& [known, place] : groupByUid)
      if (known == uid) {
        place = group;
        return;
      }
    groupByUid.emplace_back(uid, group);
  };
  const auto groupOf = [&](const std::string& uid) -> const OrderItemsQuantity* {
    for (const auto& [known, group] : groupByUid)
      if (known == uid) return group;
    return nullptr;
  };
  for (const OrderItemsQuantity& group : orderItems->ItemsQuantities()) {
    // A group with plain types gives each of them a weight of 1, and its rates are then ignored.
    if (!group.Types().empty()) {
      for (const auto& type : group.Types())
        if (type) {
          candidates.push_back(type);
          weights.push_back(1);
          setGroup(type->Uid(), &group);
        }
      continue;
    }
    for (const OrderItemRate& rate : group.Rates())
      if (rate.Item()) {
        candidates.push_back(rate.Item());
        weights.push_back(rate.Rate());
        setGroup(rate.Item()->Uid(), &group);
      }
  }

  // Goods that open orders ask for already come less often.
  for (size_t index = 0; index < candidates.size(); ++index)
    for (const Ref<IOrder>& open : BaseData().OrdersService->GetOrders(Id()))
      if (open->State() == OrderState::Idle)
        for (const ConsumableInfo& required : open->RequiredItems())
          if (required.ItemConsumableConfig && required.ItemConsumableConfig->Uid() == candidates[index]->Uid())
            weights[index] *= 0.1f;
  // Zero survives the later multiplications, so goods above the player's level can never satisfy
  // the check for a positive weight.
  for (size_t index = 0; index < candidates.size(); ++index)
    if (candidates[index]->Level() > level) weights[index] = 0;

  const OrderByLevel* row = CurrentLevelRow();
  // Without a row there is no cost limit to hold the goods to, so no order is made.
  if (!row) co_return nullptr;

  while (kindsLeft >= 1 && !candidates.empty()) {
    // When nothing is left at or below the player's level, the order stays as it is.
    if (std::ranges::none_of(weights, [](float weight) { return weight > 0; })) break;
    const Ref<ItemConsumableConfig> item = candidates.at(std::min(PickByWeight(weights), candidates.size() - 1));
    const OrderItemsQuantity* group = groupOf(item->Uid());
    const int number = group ? RandomInRange(group->MinNumber(), group->MaxNumber() + 1) : 1;
    // A good just picked drops to a thousandth of its weight in all its entries. Of two goods at
    // weight 1, the first then comes again about once in a thousand draws; a good with no rivals
    // can still be drawn again.
    for (size_t index = 0; index < candidates.size(); ++index)
      if (candidates[index]->Uid() == item->Uid()) weights[index] *= 0.001f;
    CorrectItemsNumberAndAddToOrder(number, item, row->MaxCost(), order);
    // A draw uses up one kind even when the cost limit kept the good out, so the loop ends and the
    // order may hold fewer kinds than drawn, or none.
    --kindsLeft;
  }
  co_return order;
}

// Asks for a share of the sellable good that the player holds most of. It answers false only
// before anything has been added, which lets the caller reuse the same order.
Task<bool> BaseOrderController::TryMakeMaxConsumableOrder(Ref<IOrder> order, Ref<CustomerConfig> config) {
  const MaxConsumableOrderLogic logic = config->MaxConsumableOrderLogic;
  const ConsumableCounts held = co_await ConsumableUtility::GetCurrentLocationConsumables(logic.GetStorageKind());
  // Only goods that an order pays for: a storage also holds tools, feed and the materials of its upgrades, and an
  // order for those would take them for nothing.
  int highest = 0;
  Ref<ItemConsumableConfig> item;
  for (const ConsumableCount& count : held) {
    // Smaller and equal counts are dropped before their config is loaded, so on a tie the first
    // good stays.
    if (count.Count <= highest) continue;
    const Ref<ItemConsumableConfig> config = co_await GetItemConsumableConfigById(count.Uid);
    if (!config || config->SellPrice() <= 0) continue;
    // Raised only after the good has passed the price check. Otherwise 50 units of something
    // unsellable would hide 20 units of a good that can be ordered.
    highest = count.Count;
    item = config;
  }
  if (!item) co_return false;

  // The percents are used as fractions of 1 and the result is rounded up: 20 held and a draw of
  // 0.33 give 6.6, so 7 are asked for.
  int number =
      static_cast<int>(std::ceil(static_cast<double>(highest) * DrawBetween(logic.MinPercent(), logic.MaxPercent())));
  // A crop is never asked for down to its last unit, which the player needs to sow again.
  const int cap = Is<CropConsumableConfig>(item) ? highest - 1 : highest;
  // A single crop unit gives a cap of 0, and the method then answers false.
  number = std::max(0, std::min(number, cap));
  if (number == 0) co_return false;
  order->AddRequiredItem({item, number});
  order->AddGiveItem({XpConsumable, number * item->OrderExperience()});
  order->AddGiveItem({CoinConsumable, number * item->SellPrice()});
  co_return true;
}

// Adds the good with its experience and coins, lowering the number so that the order's coins stay
// within maxCost. Coins already on the order count towards the limit; a good without a price is
// not limited.
void BaseOrderController::CorrectItemsNumberAndAddToOrder(int number, const Ref<ItemConsumableConfig>& item,
                                                          int maxCost, const Ref<IOrder>& order) const {
  const int price = item->SellPrice();
  const int coins = OrderExtensions::GetCoinReward(*order);
  if (price > 0 && coins + number * price > maxCost) {
    // The excess in coins, divided by the price and rounded up, is the number of units to drop.
    // With a limit of 100, 70 coins so far and 3 units at 20, the excess is 30, the cut is 2, and
    // 1 unit brings the total to 90. From 90 coins the cut would be 3, so the good is left out.
    const int cut = static_cast<int>(std::ceil(static_cast<double>(number * price + coins - maxCost) / price));
    if (cut >= number) {
      Log::Info(Format("{0} CorrectItemsNumberAndAddToOrder: skip {1}", LogPrefix(), item->Uid()));
      return;
    }
    Log::Info(Format("{0} CorrectItemsNumberAndAddToOrder: xp {1} -> {2}", LogPrefix(), number, number - cut));
    number -= cut;
  }
  order->AddRequiredItem({item, number});
  order->AddGiveItem({XpConsumable, number * item->OrderExperience()});
  order->AddGiveItem({CoinConsumable, number * price});
}

// Scales experience and coins by separate draws from the customer's ranges. It runs after the cost
// limit has been applied, so the result may exceed that limit: 90 coins at a factor of 1.25 make
// 112.5, rounded to 112.
void BaseOrderController::ApplyCustomerMultiplier(const CustomerConfig& config, const Ref<IOrder>& order) const {
  const int xp = OrderExtensions::GetXpReward(*order);
  const int coins = OrderExtensions::GetCoinReward(*order);
  const float xpFactor = DrawBetween(config.MinExperienceMultiplier, config.MaxExperienceMultiplier);
  const float coinFactor = DrawBetween(config.MinPriceMultiplier, config.MaxPriceMultiplier);
  const int newXp = RoundToEven(static_cast<double>(xpFactor) * xp);
  const int newCoins = RoundToEven(static_cast<double>(coinFactor) * coins);
  Log::Info(
      Format("{0} ApplyCustomerMultiplier: xp {1} -> {2}, coins {3} -> {4}", LogPrefix(), xp, newXp, coins, newCoins));
  // Set rather than added, because the scaled amounts replace the old ones; adding would pay both.
  order->SetGiveItem({XpConsumable, newXp});
  order->SetGiveItem({CoinConsumable, newCoins});
}

// Reads the coin reward as it stands at the call, so the coins must be final by then. Customers
// without the trait leave the order unchanged.
void BaseOrderController::AddTraitRewardsToOrder(const CustomerConfig& config, const Ref<IOrder>& order) const {
  if (const auto trait = config.TryGetTrait<ITemporaryItemsTrait>())
    trait->ImplementTraitToOrder(order, OrderExtensions::GetCoinReward(*order));
}

std::vector<ConsumableInfo> BaseOrderController::GetRandomRewardItems(int level) const {
  std::vector<ConsumableInfo> gifts;
  // The gift table comes from the first customer config, whichever customer the order is for;
  // without that config there are no gifts.
  if (BaseData().CustomerConfigs.empty() || !BaseData().CustomerConfigs.front()) return gifts;
  std::vector<const GivesItems*> entries;
  for (const GivesItems& entry : BaseData().CustomerConfigs.front()->GivesItems) entries.push_back(&entry);
  // Sorted from the highest level down, so the first entry at or below the level is the closest
  // one: of 10, 5 and 1, level 7 takes 5. Sorting pointers leaves the config's own list as it is.
  SortWith(entries, [](const GivesItems* left, const GivesItems* right) { return left->_level > right->_level; });
  const auto found = std::ranges::find_if(entries, [&](const GivesItems* entry) { return entry->_level <= level; });
  if (found == entries.end()) return gifts;
  for (const Ref<OrderGivesItem>& item : (*found)->_items) {
    if (!item || item->Consumables().empty()) continue;
    // Each item has its own draw, so one order can get several gifts or none. At a probability of
    // 0.2, a draw of 0.15 gives the gift and 0.5 does not.
    if (DrawBetween(0, 1) > item->DropProbability()) continue;
    const Ref<ItemConsumableConfig> config = GetRandomItem(item->Consumables());
    const int count =
        item->MinCount() == item->MaxCount() ? item->MinCount() : RandomInRange(item->MinCount(), item->MaxCount());
    if (config) gifts.push_back({config, count});
  }
  return gifts;
}

}  // namespace Tidewell
