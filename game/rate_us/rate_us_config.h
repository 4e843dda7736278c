#pragma once

#include <vector>

#include "base/time/time_span.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// At which moments the player is asked for a rating.
class IRateUsConfig : public virtual IConfig {
public:
  virtual TimeSpan CooldownDuration() const = 0;
  virtual bool IsTriggerLevel(int level) const = 0;
  virtual bool IsTriggerChest(const std::string& locationItemUid) const = 0;
  // Whether an open popup of that group holds the question back.
  virtual bool IsBlockingGroup(const std::string& groupUid) const = 0;
};

// Whether the server, or a tester, wants this player asked once regardless.
bool IsRateUsForced(int level);

}  // namespace Tidewell
