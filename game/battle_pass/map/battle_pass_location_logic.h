#pragma once

#include <vector>

#include "base/object/object.h"

namespace Tidewell {

class BattlePassReward;
class IBattlePass;

// The battle pass map's logic while it is loaded.
class IBattlePassLocationLogic : public virtual Object {
public:
  virtual Ref<IBattlePass> BattlePass() const = 0;
  // In track order, drawn rewards in place of their placeholders.
  virtual const std::vector<Ref<BattlePassReward>>& AllRewards() const = 0;
};

}  // namespace Tidewell
