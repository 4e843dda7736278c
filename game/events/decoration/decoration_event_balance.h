#pragma once

#include <vector>

#include "game/core/configs/base_config.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

// How many of a decoration event's tokens the player earns outside its location: for a voyage's box, and, scaled by
// the player's level, with the orders of the town.
class DecorationEventBalance final : public BaseConfig {
public:
  class LevelRangeBalance {
  public:
    int MinLevel() const { return _minLevel; }
    int MaxLevel() const { return _maxLevel; }
    int Multiplier() const { return _multiplier; }

  private:
    int _minLevel = 0;  // Both ends belong to the range.
    int _maxLevel = 0;
    int _multiplier = 0;

    STORED_RECORD(_minLevel, _maxLevel, _multiplier);
  };

  const std::vector<ConsumableInfo>& RewardForExpeditionBox() const { return _rewardForExpeditionBox; }
  // That of the first range that holds the level; 0 when none does.
  int GetMultiplierForLevel(int level) const;

private:
  std::vector<ConsumableInfo> _rewardForExpeditionBox;
  std::vector<LevelRangeBalance> _levelRanges;

  STORED(DecorationEventBalance, BaseConfig, _rewardForExpeditionBox, _levelRanges);
};

}  // namespace Tidewell
