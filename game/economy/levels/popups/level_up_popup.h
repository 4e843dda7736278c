#pragma once

#include "game/economy/levels/level_config.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// Celebrates a new level, with its rewards and what it unlocks.
struct LevelUpPopupModel final : BaseUiElementModel {
  int NewLevel = 0;
  LevelUnlocks LevelUpUnlockedItemsInfo;
  LevelRewards RewardConsumableAttachments;
  // Called once, however the popup closes, with the point that the rewards fly from.
  std::function<void(Vector3)> PickUpReward;
};

}  // namespace Tidewell
