#include "game/economy/consumables/commands/get_available_by_level_consumables_command.h"

#include "base/async/when.h"
#include "game/core/global/global_constants.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/services/content/commands/consumable_config_commands.h"

namespace Tidewell {

Task<std::vector<ConsumableInfo>> GetAvailableByLevelConsumablesCommand::Execute(
    this GetAvailableByLevelConsumablesCommand self) {
  // Counts come from the town store whatever location is loaded; what the filter leaves out is never loaded.
  std::vector<int> counts;
  std::vector<Task<Ref<ItemConsumableConfig>>> loads;
  for (const LeveledUidMatch& match : co_await LoadConsumablesLeveledUidMatchesCommand().Execute()) {
    if (match.Level() > self.Level) continue;
    const int count = ConsumableUtility::TryGetConsumableCount(match.ConfigUid(), Global::TOWN_LOCATION_UID);
    if (count == 0 && self.FilterZeroQuantity) continue;
    counts.push_back(count);
    loads.push_back(LoadConsumableConfigCommand<ItemConsumableConfig>(match.ConfigUid()).Execute());
  }

  // Kept in the table's order, so that the list does not shift with the order in which loads finish.
  const std::vector<Ref<ItemConsumableConfig>> configs = co_await WhenAll(loads);
  std::vector<ConsumableInfo> available;
  for (size_t index = 0; index < configs.size(); ++index)
    if (configs.at(index) && self.Predicate(*configs.at(index)))
      available.push_back({configs.at(index), counts.at(index)});
  co_return available;
}

}  // namespace Tidewell
