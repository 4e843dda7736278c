#pragma once

#include <optional>

#include "base/async/task_source.h"
#include "game/economy/consumables/configs/reward_item_info.h"
#include "game/profile/player/consumable_count.h"
#include "game/services/localization/localization_tag.h"
#include "game/ui/framework/element/base_ui_element_model.h"

// Popups that list rewards. When one has gone, its source says where the list stood, for the rewards to fly from.
namespace Tidewell {

class Sprite;

struct CompactRewardPopupModel final : BaseUiElementModel {
  std::vector<RewardItemInfo> Rewards;
  TaskSource<Vector3> CompleteSource;
  std::string HeaderLocalizationKey;
  std::string CompensationTextLocalizationKey;
  std::vector<LocalizationTag> CompensationTextTags;
};

// What the player takes home from a location that closes.
struct LocationRewardsOnClosePopupModel final : BaseUiElementModel {
  std::string MessageTextKey;
  Ref<Sprite> NpcIcon;
  Ref<Sprite> TokenIcon;
  int TokensCount = 0;
  std::vector<ConsumableCount> DropConsumables;
  std::optional<TaskSource<Vector3>> CompleteSource;
};

}  // namespace Tidewell
