#include "game/economy/consumables/configs/item_consumable_config.h"

#include "engine/render/sprite.h"

namespace Tidewell {

REGISTER_STORED(ConsumableConfig);
REGISTER_STORED(ItemConsumableConfig);

}  // namespace Tidewell
