#pragma once

#include <optional>

#include "base/async/task_source.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// What the player receives for what was taken away. Once the popup has gone, `CompleteSource` says where its list
// stood, for the rewards to fly from.
struct UniversalCompensationPopupModel final : BaseUiElementModel {
  std::vector<ConsumableInfo> Rewards;
  TaskSource<Vector3> CompleteSource;
  // A blank key keeps the template's text. For the description, an empty key that is set empties it.
  std::optional<std::string> HeaderLocalizationKey;
  std::optional<std::string> DescriptionLocalizationKey;
  std::optional<std::string> CompensationTextLocalizationKey;
};

}  // namespace Tidewell
