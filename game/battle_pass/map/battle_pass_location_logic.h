#pragma once

#include <vector>

#include "base/object/object.h"

namespace Tidewell {

class BattlePassReward;
class IBattlePass;
class IPivot;

// The battle pass map's logic while it is loaded.
class IBattlePassLocationLogic : public virtual Object {
public:
  virtual Ref<IBattlePass> BattlePass() const = 0;
  // In track order, drawn rewards in place of their placeholders.
  virtual const std::vector<Ref<BattlePassReward>>& AllRewards() const = 0;
  // Where the button of a reward that can be claimed now stands, of those the path has reached the nearest to its end:
  // a free one, or a premium one once the pass is bought. None while no reward waits.
  virtual Ref<IPivot> RewardToClaimPivot() const = 0;
};

}  // namespace Tidewell
