/*
 * Reduces the stored decorations to plain consumable infos, in stored order and without their
 * icons, for callers that know only the reward interface.
 */
#include "game/events/decoration/decoration_location_reward.h"

#include "engine/render/sprite.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

std::vector<ConsumableInfo> DecorationLocationReward::Rewards() const {
  std::vector<ConsumableInfo> infos;
  infos.reserve(_decorations.size());
  for (const auto& item : _decorations) infos.push_back(item.ConsumableInfo);
  return infos;
}

REGISTER_STORED(DecorationLocationReward);

}  // namespace Tidewell
