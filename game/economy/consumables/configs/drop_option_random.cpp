#include "game/economy/consumables/configs/drop_option_random.h"

#include "game/core/collections/random_picks.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

std::optional<ConsumableInfo> DropOptionRandom::GetRandomConsumable() const {
  if (!RollChance(_probability) || _items.empty()) return std::nullopt;
  return GetRandomItem(_items);
}

REGISTER_STORED(DropOptionRandom);
REGISTER_STORED(SmartDropOptionRandom);

}  // namespace Tidewell
