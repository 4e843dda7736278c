#pragma once

#include "base/async/task.h"
#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class ItemConsumableConfig;

// The lens: leads the player to where a consumable comes from. The search config answers if it can, and otherwise the
// nearest item that yields the consumable is selected.
struct FindLocationItemWithToolCommand {
  Task<> Execute(this FindLocationItemWithToolCommand self);

  Ref<ItemConsumableConfig> Consumable;
  Vector2Int AxialPosition{-1, -1};
};

}  // namespace Tidewell
