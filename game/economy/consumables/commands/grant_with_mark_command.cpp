/*
 * Runs a mark, a main grant and further grants in that order, with one HeldStateWrites object
 * alive throughout.
 */
#include "game/economy/consumables/commands/grant_with_mark_command.h"

#include "game/profile/state/state_write_blocker.h"

namespace Tidewell {

Task<ConsumableChanges> GrantWithMarkCommand::Execute(this GrantWithMarkCommand self) {
  const HeldStateWrites writes("GrantWithMark");
  // Must precede the grant, which is moved from below and would leave the list empty.
  if (self.Mark) self.Mark(self.Grant.Consumables);
  ConsumableChanges changes;
  if (!self.Grant.Consumables.empty()) changes = co_await std::move(self.Grant).Execute();
  if (self.GrantOthers) co_await self.GrantOthers();
  co_return changes;
}

Task<> GrantEach(std::vector<AddConsumablesCommand> grants) {
  // Each grant finishes before the next starts; an exception stops the rest.
  for (auto& grant : grants) co_await std::move(grant).Execute();
}

}  // namespace Tidewell
