/*
 * Matches a task's type and good against the elements configured on an item; the first match
 * decides.
 */
#include "game/regatta/logic/regatta_task_trait.h"

#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

bool RegattaTaskTrait::Contains(const std::string& type, const std::string& consumableUid) const {
  for (const RegattaTaskTraitElement& element : _regattaTraits) {
    if (!type.empty() && element.Type() != type) continue;
    if (element.ItemConsumableConfigs().empty()) {
      if (!type.empty()) return true;
      // Without a type, an element that lists no goods proves nothing, so the search goes on.
      continue;
    }
    for (const Ref<ItemConsumableConfig>& config : element.ItemConsumableConfigs())
      if (config && config->Uid() == consumableUid) return true;
  }
  return false;
}

REGISTER_STORED(RegattaTaskTrait);

}  // namespace Tidewell
