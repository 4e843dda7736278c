#pragma once

#include "base/async/task.h"
#include "game/profile/player/consumable_count.h"

namespace Tidewell {

// Records rewards as earned before they are handed out, so that a restart in between loses none.
class AddLevelUpRewardsCommand {
public:
  explicit AddLevelUpRewardsCommand(ConsumableCounts consumables) : _consumables(std::move(consumables)) {}

  Task<> Execute(this AddLevelUpRewardsCommand self);

private:
  ConsumableCounts _consumables;
};

}  // namespace Tidewell
