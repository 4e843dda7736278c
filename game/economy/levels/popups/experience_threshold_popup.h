#pragma once

#include <optional>

#include "game/economy/levels/level_config.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

// Pays a reward on the way through a level, and shows that level as it stands when the popup comes up.
struct ExperienceThresholdPopupModel final : BaseUiElementModel {
  int CurrentLevel = 0;
  int CurrentExperience = 0;
  int LevelUpRequiredExperience = 0;
  std::vector<ExperienceThreshold> CurrentLevelExperienceThresholds;
  Ref<IItemConsumableAttachment> RewardItemConsumableAttachment;
  // Called as the popup closes, with the point that the reward flies from.
  std::function<void(Vector3)> PickUpReward;
  // The experience of its level at which this gift was earned: several gifts of one large gain each name their own.
  int EarnedAtExperience = 0;
  // The gift itself, whose level the popup shows as it stands when it comes up.
  std::optional<ExperienceThreshold> Earned;
};

// A marker of one threshold: a check once it is reached, else the experience still to go.
struct ExperienceThresholdItemModel final : BaseUiElementModel {
  int RemainingExperience = 0;
  // Marks stand close together on a bar: only the next one to reach says what its number counts.
  bool IsNextToReach = false;
};

// The markers of a level's thresholds, in their order, each counting from the experience of now.
std::vector<Ref<ExperienceThresholdItemModel>> ThresholdMarkers(const std::vector<ExperienceThreshold>& thresholds);

}  // namespace Tidewell
