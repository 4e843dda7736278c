/*
 * Reads the goods out of reward containers, and lets a threshold tell how far off it is. A
 * threshold copies the level's number and experience when it is made, but asks the module for the
 * player's current experience on each call.
 */
#include "game/economy/levels/level_config.h"

#include <algorithm>

#include "game/economy/levels/level_module.h"
#include "game/economy/levels/level_unlocks.h"
#include "game/location_items/attachments/attachment_container.h"

namespace Tidewell {

namespace {

LevelRewards GoodsIn(const Ref<AttachmentContainer>& container) {
  return container ? container->GetAttachmentsOf<IItemConsumableAttachment>() : LevelRewards{};
}

}  // namespace

LevelRewards LevelConfig::LevelUpRewards() const { return GoodsIn(_levelUpRewardAttachmentContainer); }

ExperienceThreshold::ExperienceThreshold(int requiredExperience, Ref<AttachmentContainer> rewardContainer,
                                         const LevelModule& levels, std::vector<int> levelRequirements)
    : _requiredExperience(requiredExperience),
      _rewardContainer(std::move(rewardContainer)),
      _levels(&levels),
      _level(levels.LevelCount()),
      _levelUpExperience(levels.LevelUpExperienceQuantity()),
      _levelRequirements(std::move(levelRequirements)) {}

std::vector<ExperienceThreshold> ExperienceThreshold::LevelThresholds() const {
  std::vector<ExperienceThreshold> thresholds;
  for (const int required : _levelRequirements) {
    ExperienceThreshold& sibling = thresholds.emplace_back(*this);
    sibling._requiredExperience = required;
    // The container pays for this threshold alone, so the siblings get none and their reward list
    // is empty.
    sibling._rewardContainer = nullptr;
    sibling._levelRequirements.clear();
  }
  return thresholds;
}

int ExperienceThreshold::RemainingExperience() const {
  const Ref<const LevelModule> levels = _levels.Lock();
  // Experience is counted inside a level, so a comparison across levels would mean nothing. Within
  // the level, a requirement of 50 leaves 20 at 30 experience, and 0 at 70.
  if (!levels || levels->LevelCount() != _level) return 0;
  return std::max(0, _requiredExperience - levels->ExperienceCount());
}

LevelRewards ExperienceThreshold::RewardAttachments() const { return GoodsIn(_rewardContainer); }

REGISTER_STORED(LevelConfig);

}  // namespace Tidewell
