/*
 * Registers the anchor base and its six kinds as stored types, with the item config included
 * because the header only declares it.
 */
#include "game/ui/anchors/anchor_targets.h"

#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

REGISTER_STORED(BaseAnchorTarget);
REGISTER_STORED(DefaultAnchorTarget);
REGISTER_STORED(EmptyAnchorTarget);
REGISTER_STORED(ConsumableAnchorTarget);
REGISTER_STORED(StorageAnchorTarget);
REGISTER_STORED(ItemConsumableKindAnchorTarget);
REGISTER_STORED(BattlePassScoreAnchorTarget);

}  // namespace Tidewell
