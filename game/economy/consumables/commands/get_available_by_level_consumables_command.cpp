#include "game/economy/consumables/commands/get_available_by_level_consumables_command.h"

#include "game/core/global/global_constants.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/services/content/commands/consumable_config_commands.h"

namespace Tidewell {

Task<std::vector<ConsumableInfo>> GetAvailableByLevelConsumablesCommand::Execute(
    this GetAvailableByLevelConsumablesCommand self) {
  std::vector<ConsumableInfo> available;
  for (const auto& [level, config] :
       co_await LoadLeveledConsumableConfigsCommand<ItemConsumableConfig>(self.Level).Execute()) {
    const int count = ConsumableUtility::TryGetConsumableCount(config->Uid(), Global::TOWN_LOCATION_UID);
    if ((count != 0 || !self.FilterZeroQuantity) && self.Predicate(*config)) available.push_back({config, count});
  }
  co_return available;
}

}  // namespace Tidewell
