#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

class Context;

// Lets the player drag a stored item onto the map. While one is in the hand, further commands do nothing.
struct GetStoredItemInHandCommand {
  Task<> Execute(this GetStoredItemInHandCommand self);

  Ref<Tidewell::Context> Context;
  std::string ItemUid;

  // The item is a gift and takes nothing from storage. If it is not placed and none was stored, it goes there.
  bool ForceGive = false;
};

}  // namespace Tidewell
