#include "game/economy/levels/level_config.h"

#include "game/economy/levels/level_unlocks.h"
#include "game/location_items/attachments/attachment_container.h"

namespace Tidewell {

namespace {

LevelRewards GoodsIn(const Ref<AttachmentContainer>& container) {
  return container ? container->GetAttachmentsOf<IItemConsumableAttachment>() : LevelRewards{};
}

}  // namespace

LevelRewards LevelConfig::LevelUpRewards() const { return GoodsIn(_levelUpRewardAttachmentContainer); }

LevelRewards ExperienceThreshold::RewardAttachments() const { return GoodsIn(_rewardContainer); }

REGISTER_STORED(LevelConfig);

}  // namespace Tidewell
