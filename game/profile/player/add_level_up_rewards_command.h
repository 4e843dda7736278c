#pragma once

#include "base/async/task.h"
#include "game/profile/player/consumable_count.h"
#include "game/profile/player/reward_source.h"

namespace Tidewell {

// Records rewards as earned before they are handed out, so that a restart in between loses none; with their source,
// which the next start's list names.
class AddLevelUpRewardsCommand {
public:
  explicit AddLevelUpRewardsCommand(ConsumableCounts consumables, RewardSource source = {})
      : _consumables(std::move(consumables)), _source(std::move(source)) {}

  Task<> Execute(this AddLevelUpRewardsCommand self);

private:
  ConsumableCounts _consumables;
  RewardSource _source;
};

}  // namespace Tidewell
