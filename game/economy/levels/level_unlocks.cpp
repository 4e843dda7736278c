#include "game/economy/levels/level_unlocks.h"

#include "engine/render/sprite.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/configs/base_location_item_config.h"

namespace Tidewell {

Ref<Sprite> LevelUpUnlockedConsumableInfo::Icon() const { return _consumableConfig->Icon(); }

REGISTER_STORED(LevelUpUnlockedItemInfo);
REGISTER_STORED(LevelUpUnlockedLocationItemInfo);
REGISTER_STORED(LevelUpUnlockedConsumableInfo);
REGISTER_STORED(LevelUpFakeItemTrait);

}  // namespace Tidewell
