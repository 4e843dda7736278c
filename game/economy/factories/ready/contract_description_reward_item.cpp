/*
 * Registers the reward item for storing; its fields' types are completed here.
 */
#include "game/economy/factories/ready/contract_description_reward_item.h"

#include "engine/canvas/graphics/image.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(ContractDescriptionRewardItem);

}  // namespace Tidewell
