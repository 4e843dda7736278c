#pragma once

#include "game/economy/boosters/booster_effect.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

// The running boosters, by kind.
class IBoostersModel : public virtual IModel {
public:
  struct Entry {
    std::string Kind;
    BoosterEffect Effect;
  };

  virtual void SetBooster(const std::string& kind, const BoosterEffect& effect) = 0;
  virtual std::optional<BoosterEffect> GetBooster(const std::string& kind) const = 0;
  virtual void RemoveBooster(const std::string& kind) = 0;
  // A list taken at the call, so a booster can be removed while it is walked.
  virtual std::vector<Entry> GetCurrentEffects() const = 0;
};

}  // namespace Tidewell
