#pragma once

#include <functional>
#include <vector>

#include "game/economy/consumables/commands/add_consumables_command.h"

namespace Tidewell {

// The one way a box, a popup or a list that pays is paid: its goods and the mark that says they are paid (a flag
// set, a record of what is owed struck off) go to the server in one write of the state, so that a game killed or cut
// off between the two never finds one without the other, and no start pays them again or loses them. `Mark` comes
// first and may narrow the goods to what is still to pay; when it leaves none, only the mark is written.
// `GrantOthers` gives what is not a count (a booster for a time of its own) after the counts, in the same write; it
// must not wait for the player.
struct GrantWithMarkCommand {
  Task<ConsumableChanges> Execute(this GrantWithMarkCommand self);

  AddConsumablesCommand Grant;
  std::function<void(std::vector<ConsumableAmount>& goods)> Mark;
  std::function<Task<>()> GrantOthers;
};

// Each grant in turn, for `GrantOthers` of grants that count in stores of their own.
Task<> GrantEach(std::vector<AddConsumablesCommand> grants);

}  // namespace Tidewell
