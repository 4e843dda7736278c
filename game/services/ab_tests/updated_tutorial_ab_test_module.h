#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

struct ShopItemsReplacer;

// The cohort with the shorter tutorial. Its players feed a whole yard in one sweep.
class IUpdatedTutorialAbTestModule : public virtual Object {
public:
  // The shop entries that this cohort sees instead; read once the module has started.
  virtual const std::vector<ShopItemsReplacer>& ShopItemsReplacers() const = 0;
  // The quest that opens the event locations.
  virtual const std::string& LocationEnableQuestUid() const = 0;
  // Whether the lesson is over: by level, or by its last quest.
  virtual Task<bool> IsHardTutorialEnded() = 0;
};

}  // namespace Tidewell
