#pragma once

#include <string>
#include <vector>

#include "base/stored/stored.h"

namespace Tidewell {

// Lets one item stand in for another wherever that is required.
class RequiredItemOverrides {
public:
  // The first stand-in for the id, or the id itself.
  std::string TryOverrideRequiredItem(const std::string& itemId) const {
    for (const RequiredItemOverride& entry : _requiredItemOverrides)
      if (entry.Original == itemId) return entry.Overriden;
    return itemId;
  }

private:
  struct RequiredItemOverride {
    std::string Original;
    std::string Overriden;

    STORED_RECORD(Original, Overriden);
  };

  std::vector<RequiredItemOverride> _requiredItemOverrides;

  STORED_RECORD(_requiredItemOverrides);
};

}  // namespace Tidewell
