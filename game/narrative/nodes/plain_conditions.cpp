/*
 * Collects the assets of an empty condition and registers the stored condition types.
 */
#include "game/narrative/nodes/plain_conditions.h"

#include "game/core/configs/base_config.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/narrative/nodes/base_ui_element_condition.h"

namespace Tidewell {

std::vector<AssetUid> EmptyCondition::GetAssets() const {
  std::vector<AssetUid> assets = BaseCondition::GetAssets();
  // Adds to what the base gives; null entries are skipped, and a config listed twice is added
  // twice.
  for (const auto& config : _indicatingLocationItemConfigs)
    if (config) assets.emplace_back(config->Address());
  return assets;
}

REGISTER_STORED(EmptyCondition);
REGISTER_STORED(SimpleCondition);
REGISTER_STORED(BaseUiElementCondition);

}  // namespace Tidewell
