/*
 * Checks the entries that tie goods to locations, gathering every problem instead of stopping at
 * the first.
 */
#include "game/economy/consumables/configs/consumables_to_location_config.h"

#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {

std::vector<std::string> ConsumableToLocation::Validate() const {
  std::vector<std::string> problems;
  if (!_consumableConfig) problems.push_back("_consumableConfig: an entry needs its good");
  if (_locationUid.empty()) problems.push_back("_locationUid: an entry needs the location it goes to");
  return problems;
}

std::vector<std::string> ConsumablesToLocationConfig::Validate() const {
  std::vector<std::string> problems;
  // Puts the entry's index before each problem, so that a third entry without a location is
  // reported under "_consumablesToLocation[2]._locationUid".
  for (size_t index = 0; index < _consumablesToLocation.size(); ++index)
    for (const std::string& problem : _consumablesToLocation[index].Validate())
      problems.push_back(Format("_consumablesToLocation[{}].{}", index, problem));
  return problems;
}

REGISTER_CHECKED_STORED(ConsumablesToLocationConfig);

}  // namespace Tidewell
