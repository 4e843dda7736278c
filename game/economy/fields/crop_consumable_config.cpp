/*
 * Checks a crop's settings, adding to the base class's problems one for each growth stage without
 * a skin name.
 */
#include "game/economy/fields/crop_consumable_config.h"

#include "base/text/format.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(CropConsumableConfig);

std::vector<std::string> CropConsumableConfig::Validate() const {
  std::vector<std::string> problems = ItemConsumableConfig::Validate();
  // Stages count from 0 in the message.
  for (size_t stage = 0; stage < SkinNames.size(); ++stage)
    if (SkinNames[stage].SkinName.empty())
      problems.push_back(Format("SkinNames[{0}].SkinName: every stage of a crop names its skin", stage));
  return problems;
}

}  // namespace Tidewell
