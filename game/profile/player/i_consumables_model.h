#pragma once

#include "game/profile/models/base_model.h"
#include "game/profile/player/consumable_count.h"

namespace Tidewell {

// The player's counts of goods and currencies, for the town and for each other location.
class IConsumablesModel : public virtual IModel {
public:
  virtual ConsumableCounts GetConsumables(const std::string& locationUid) const = 0;
  virtual std::optional<int> TryGetConsumableCount(const std::string& locationUid, const std::string& uid) const = 0;
  virtual std::optional<int> TryGetTownConsumableCount(const std::string& uid) const = 0;
  virtual void SetConsumableCount(const std::string& locationUid, const std::string& uid, int count) = 0;

  // Each answers what it has removed, with the counts that were held.
  virtual ConsumableCounts DropConsumables(const std::string& locationUid) = 0;
  virtual ConsumableCounts DropConsumables(const std::string& locationUid, const ConsumableCounts& consumables) = 0;
};

}  // namespace Tidewell
