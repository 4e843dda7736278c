#include "game/location_items/build/build_state_configs.h"

#include "base/math/scalar.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"

namespace Tidewell {

TimeSpan BuildProcessStateConfig::GetBuildTime(const std::string& uid) const {
  if (_buildTimes.empty()) return {};
  const size_t copies = LocationItemsUtility::Provider()->TryGetLocationItems(uid).size();
  return _buildTimes.at(Clamp<size_t>(copies, 1, _buildTimes.size()) - 1);
}

REGISTER_STORED(BaseBuildStateConfig);
REGISTER_STORED(BuildProcessStateConfig);
REGISTER_STORED(FinishBuildProcessStateConfig);

}  // namespace Tidewell
