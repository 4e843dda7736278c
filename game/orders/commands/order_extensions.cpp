/*
 * Answers questions about an order without changing it: what it pays, what it pays under a
 * booster, whether the player can fill it, and how it reads as one line of text. The plain amounts
 * come straight from the give entries. The boosted ones go through GetBoostedRewards, which sends
 * each coin and experience count through BoostReward, and then pick the first matching entry from
 * that result. Finding the booster module is awaited, so the boosted queries are tasks while the
 * others return at once.
 */
#include "game/orders/commands/order_extensions.h"

#include "base/text/format.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/time/duration_text.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_module.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"

namespace Tidewell::OrderExtensions {
namespace {

// Goods are matched by Uid, not by pointer. A missing coin or experience config simply matches
// nothing, so its entries stay unboosted.
bool IsCoinOrXp(const ConsumableInfo& entry, const Ref<ItemConsumableConfig>& coin,
                const Ref<ItemConsumableConfig>& xp) {
  const auto& config = entry.ItemConsumableConfig;
  return config && ((coin && config->Uid() == coin->Uid()) || (xp && config->Uid() == xp->Uid()));
}

int FirstCountOf(const std::vector<ConsumableInfo>& entries, const Ref<ItemConsumableConfig>& config) {
  if (!config) return 0;
  for (const ConsumableInfo& entry : entries)
    if (entry.ItemConsumableConfig && entry.ItemConsumableConfig->Uid() == config->Uid()) return entry.Count;
  return 0;
}

}  // namespace

// Repeated entries are not summed: coin entries of 10 and 5 give 10.
int GetRewardAmount(const IOrder& order, const std::string& itemUid) {
  for (const ConsumableInfo& entry : order.GiveItems())
    if (entry.ItemConsumableConfig && entry.ItemConsumableConfig->Uid() == itemUid) return entry.Count;
  return 0;
}

int GetCoinReward(const IOrder& order) { return GetRewardAmount(order, "coin"); }

int GetXpReward(const IOrder& order) { return GetRewardAmount(order, "xp"); }

Task<std::vector<ConsumableInfo>> GetBoostedRewards(Ref<IOrder> order, std::string boosterKind) {
  const Ref<ItemConsumableConfig> coin = Global::Config::Consumable::GetCoinConfig();
  const Ref<ItemConsumableConfig> xp = Global::Config::Consumable::GetExperienceConfig();
  std::vector<ConsumableInfo> rewards;
  // Entries keep their order and are boosted one by one. The Ref parameter lives in the task, so
  // the order outlasts the waits inside this loop.
  for (const ConsumableInfo& entry : order->GiveItems()) {
    if (!IsCoinOrXp(entry, coin, xp)) {
      rewards.push_back(entry);
      continue;
    }
    ConsumableInfo boosted{entry.ItemConsumableConfig, co_await BoostReward(entry.Count, boosterKind)};
    rewards.push_back(std::move(boosted));
  }
  co_return rewards;
}

Task<int> GetCoinReward(Ref<IOrder> order, std::string boosterKind) {
  co_return FirstCountOf(co_await GetBoostedRewards(order, boosterKind), Global::Config::Consumable::GetCoinConfig());
}

Task<int> GetXpReward(Ref<IOrder> order, std::string boosterKind) {
  co_return FirstCountOf(co_await GetBoostedRewards(order, boosterKind),
                         Global::Config::Consumable::GetExperienceConfig());
}

Task<int> BoostReward(int count, std::string boosterKind) {
  // A kind that names no booster leaves the reward as it is.
  const Ref<IBoosterModule> module = co_await GetBoosterModuleCommand{boosterKind}.Execute();
  if (!module || !module->HasEffect() || !module->CurrentEffect()) co_return count;
  co_return BoosterUtility::ApplyEffect(*module->CurrentEffect(), count);
}

// An order that requires nothing can be completed. The first shortfall ends the check, so a later
// entry without a config is then not logged.
bool CanComplete(const Ref<IOrder>& order) {
  if (!order) {
    Log::Error("OrderExtensions CanComplete, self is null");
    return false;
  }
  for (const ConsumableInfo& entry : order->RequiredItems()) {
    // A requirement without a config cannot be counted, so it blocks the order instead of being
    // passed over.
    if (!entry.ItemConsumableConfig) {
      Log::Error(Format("{0} CanComplete, item.ItemConsumableConfig is null {1}", "OrderExtensions", false));
      return false;
    }
    if (ConsumableUtility::GetConsumableCount(entry.ItemConsumableConfig->Uid()) < entry.Count) return false;
  }
  return true;
}

std::string Dump(const Ref<IOrder>& order) {
  if (!order) {
    Log::Error("[Order] Dump: order is null");
    return "";
  }
  std::string text =
      "id:" + order->Id() + "," + order->Customer() + "," + std::string(EnumName(order->State())) + ",end:";
  // Without a timer nothing follows "end:", so a line may finish as "end:,coins:10,xp:5|wheat:3|".
  // The amounts are the unboosted ones.
  if (const Ref<Timer> timer = order->EndOrderTimer()) text += ToTimeStringHMMSS(timer->TimeLeft());
  text += Format(",coins:{0},xp:{1}|", GetCoinReward(*order), GetXpReward(*order));
  for (const ConsumableInfo& entry : order->RequiredItems())
    text += Format("{0}:{1}|", entry.ItemConsumableConfig ? entry.ItemConsumableConfig->Uid() : "", entry.Count);
  return text;
}

}  // namespace Tidewell::OrderExtensions
