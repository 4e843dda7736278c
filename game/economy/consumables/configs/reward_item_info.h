#pragma once

#include "base/object/ref.h"

namespace Tidewell {

class IItemConfig;
class ILocationItemConfig;

// A line of a reward popup: either so many of an item, or something for the map.
struct RewardItemInfo {
  int Count = 0;
  Ref<IItemConfig> ItemConfig;
  Ref<ILocationItemConfig> LocationItemConfig;
};

}  // namespace Tidewell
