#pragma once

#include <string>

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

class ILocationConfig;

// Empties the store of a location that closes. It refuses the town's.
struct DropAllConsumablesCommand {
  Task<> Execute(this DropAllConsumablesCommand self);

  std::string LocationUid;
  bool ForceDropAll = false;  // Also what is marked to be kept.
};

// Turns what is left in the backpack into the location's tokens, once the player has seen the popup that says so.
struct DropLocationConsumablesCommand {
  Task<> Execute(this DropLocationConsumablesCommand self);

  Ref<ILocationConfig> Location;
};

}  // namespace Tidewell
