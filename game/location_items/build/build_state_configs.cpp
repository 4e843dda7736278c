/*
 * Chooses a site's build time by how many copies of the building are on the map, and checks that
 * each state's config has what it requires.
 */
#include "game/location_items/build/build_state_configs.h"

#include "base/math/scalar.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"

namespace Tidewell {

TimeSpan BuildProcessStateConfig::GetBuildTime(const std::string& uid) const {
  // No times means no waiting, and it also keeps the upper bound of the clamp below from being 0.
  if (_buildTimes.empty()) return {};
  const size_t copies = LocationItemsUtility::Provider()->TryGetLocationItems(uid).size();
  // With times of 10, 20 and 30 s, the first copy takes 10 and the fifth 30; a count of 0 is
  // treated as 1.
  return _buildTimes.at(Clamp<size_t>(copies, 1, _buildTimes.size()) - 1);
}

std::vector<std::string> BuildProcessStateConfig::Validate() const {
  if (!_timeCostsConfig) return {"_timeCostsConfig: the speed-up prices are required"};
  return {};
}

std::vector<std::string> FinishBuildProcessStateConfig::Validate() const {
  if (!EffectReference().IsSet()) return {"_effectReference: the effect of the finished building is required"};
  return {};
}

REGISTER_STORED(BaseBuildStateConfig);
REGISTER_CHECKED_STORED(BuildProcessStateConfig);
REGISTER_CHECKED_STORED(FinishBuildProcessStateConfig);

}  // namespace Tidewell
