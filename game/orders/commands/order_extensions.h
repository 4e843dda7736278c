#pragma once

#include "base/async/task.h"
#include "game/orders/model/i_order.h"

namespace Tidewell {

// What several givers and the order popups ask of an order.
namespace OrderExtensions {

// The count of the first give entry of that good; 0 when there is none.
int GetRewardAmount(const IOrder& order, const std::string& itemUid);
int GetCoinReward(const IOrder& order);
int GetXpReward(const IOrder& order);

// The give entries, with coins and experience raised while a booster of that kind runs.
Task<std::vector<ConsumableInfo>> GetBoostedRewards(Ref<IOrder> order, std::string boosterKind);
Task<int> GetCoinReward(Ref<IOrder> order, std::string boosterKind);
Task<int> GetXpReward(Ref<IOrder> order, std::string boosterKind);
// The count times the running effect's strength, rounded up; the count itself without an effect.
Task<int> BoostReward(int count, std::string boosterKind);

// The player holds everything it asks for.
bool CanComplete(const Ref<IOrder>& order);
std::string Dump(const Ref<IOrder>& order);

}  // namespace OrderExtensions

}  // namespace Tidewell
