/*
 * Picks the rewards for finishing a location and raises their coins by the player's inflation.
 * Both reward kinds pass their entries through one helper, which changes coin counts and copies
 * other goods unchanged. The plain Rewards() getters skip this step and give the amounts as
 * stored.
 */
#include "game/location/config/location_finish_rewards.h"

#include <cmath>

#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/i_user_level_provider.h"

namespace Tidewell {

namespace {

float PlayerInflation() {
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  // Without a level provider the coefficient is 1, yet coins are still rounded up: 250 becomes
  // 300.
  return levels ? levels->InflationCoefficient() : 1.0f;
}

std::vector<ConsumableInfo> InflateCoins(const std::vector<ConsumableInfo>& infos) {
  const auto coin = Global::Config::Consumable::GetCoinConfig();
  std::vector<ConsumableInfo> result;
  result.reserve(infos.size());
  for (const auto& info : infos) {
    // Coins are recognised by uid. With no coin config, every entry is copied as it is.
    if (coin && info.ItemConsumableConfig && info.ItemConsumableConfig->Uid() == coin->Uid()) {
      ConsumableInfo inflated = info;
      inflated.Count = LocationFinishRewards::GetValueWithInflation(info.Count);
      result.push_back(std::move(inflated));
    } else {
      result.push_back(info);
    }
  }
  return result;
}

}  // namespace

int LocationFinishRewards::GetValueWithInflation(int count) { return GetValueWithInflation(count, PlayerInflation()); }

int LocationFinishRewards::GetValueWithInflation(int count, float coefficient) {
  // Single precision on purpose: the amounts shown elsewhere are computed the same way.
  const float value = coefficient * static_cast<float>(count);
  // The step depends on the value before rounding: 1.5 times 150 is 225 and gives 300, 19950 gives
  // 20000, and 20100 gives 21000.
  const float step = value < 20000.0f ? 100.0f : 1000.0f;
  return static_cast<int>(step * std::ceil(value / step));
}

std::vector<ConsumableInfo> LocationFinishRewards::GetFinishRewardsByLevel(int level) const {
  // Where ranges share a level, the earlier row wins: with 1 to 5 before 5 to 10, level 5 takes
  // the first.
  for (const auto& row : _locationFinishRewards)
    if (row && row->MinimumLevel() <= level && level <= row->MaximumLevel())
      return InflateCoins(row->ConsumableInfos());
  return {};
}

bool LocationFinishRewards::Validate(std::vector<std::string>& errors) const {
  bool valid = true;
  for (const auto& row : _locationFinishRewards) {
    // A null row fails with the same text, and so does a row for a single level, such as 5 to 5.
    // Overlaps and gaps between rows are not looked for.
    if (row && row->MinimumLevel() < row->MaximumLevel()) continue;
    errors.push_back("_locationFinishRewards: a row's minimum level must be below its maximum");
    valid = false;
  }
  return valid;
}

std::vector<ConsumableInfo> SimpleLocationReward::GetFinishRewardsWithInflation() const {
  return InflateCoins(_consumableInfos);
}

REGISTER_STORED(LocationFinishRewards::LocationFinishRewardConfigItem);
REGISTER_STORED(LocationFinishRewards);
REGISTER_STORED(LocationRewards);
REGISTER_STORED(SimpleLocationReward);

}  // namespace Tidewell
