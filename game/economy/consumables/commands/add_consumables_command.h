#pragma once

#include "base/async/task.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/economy/consumables/consumable_messages.h"

// The two commands through which every count changes. Only expedition goods are counted for their location, which is
// the current one unless another is named; all else is the town's. A change of a currency needs a source action.

namespace Tidewell {

using ConsumableChanges = std::vector<Message::Other::UpdateConsumables::Change>;

// Gives, or with a negative count takes, with no lower bound. A temporary booster is started instead of counted.
// `AddConsumablesCommand{.Consumables = {{wheat, 2}}, .SourceActionName = "crop_finished"}.Execute()`
struct AddConsumablesCommand {
  Task<ConsumableChanges> Execute(this AddConsumablesCommand self);

  std::vector<ConsumableAmount> Consumables;
  std::string LocationUid;
  ConsumableChangeReason ChangeReason;
  std::string SourceActionName;
  std::string SourceObjectName;
  bool Silent = false;  // No UpdateConsumables is published.
};

// Writes totals. It has done so, and announced them, when Execute returns.
struct SetConsumablesCommand {
  Task<ConsumableChanges> Execute(this SetConsumablesCommand self);

  std::vector<ConsumableAmount> Consumables;
  std::string LocationUid;
  ConsumableChangeReason ChangeReason;
  std::string SourceActionName;
  std::string SourceObjectName;
  bool Silent = false;
};

}  // namespace Tidewell
