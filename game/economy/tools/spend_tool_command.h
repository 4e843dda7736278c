#pragma once

#include <functional>
#include <string>

#include "base/async/task.h"

namespace Tidewell {

class ItemConsumableConfig;

// Takes units of a tool, and offers it for sale for as long as the player has too few. Cancelled, with nothing spent,
// when the player declines.
struct SpendToolCommand {
  Task<> Execute(this SpendToolCommand self);

  Ref<ItemConsumableConfig> ToolConfig;
  std::string SourceActionName;
  std::string SourceObjectName;
  int MinCount = 1;

  // As in SpendConsumablesCommand: asked before the units are taken, and false takes none.
  std::function<bool()> StillWanted;
};

}  // namespace Tidewell
