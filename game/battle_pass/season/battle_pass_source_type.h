#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// Where in the battle pass the player is acting.
enum class BattlePassSourceType { PremiumRewardGot, Offer, Tasks, Reward, RewardInfo };
ENUM_NAMES(BattlePassSourceType, PremiumRewardGot, Offer, Tasks, Reward, RewardInfo);

}  // namespace Tidewell
