/*
 * Asks for a purchase until the count held reaches the minimum, then takes the units as one
 * addition of a negative amount.
 */
#include "game/economy/tools/spend_tool_command.h"

#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"

namespace Tidewell {

Task<> SpendToolCommand::Execute(this SpendToolCommand self) {
  // The count is read afresh after each purchase: with 1 held and 3 needed, buying 1 brings
  // another request.
  while (ConsumableUtility::GetConsumableCount(self.ToolConfig->Uid()) < self.MinCount)
    co_await RequestBuyConsumableCommand{self.ToolConfig, self.SourceObjectName}.Execute();
  // Asked after the waiting, since the wish may have passed meanwhile.
  if (self.StillWanted && !self.StillWanted()) throw CancelledError();

  co_await AddConsumablesCommand{.Consumables = {{self.ToolConfig, -self.MinCount}},
                                 .SourceActionName = self.SourceActionName,
                                 .SourceObjectName = self.SourceObjectName}
      .Execute();
}

}  // namespace Tidewell
