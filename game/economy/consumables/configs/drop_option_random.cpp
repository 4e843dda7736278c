#include "game/economy/consumables/configs/drop_option_random.h"

#include "engine/loop/engine.h"
#include "game/core/collections/random_picks.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

std::optional<ConsumableInfo> DropOptionRandom::GetRandomConsumable() const {
  if (!RollChance(_probability) || _items.empty()) return std::nullopt;
  return GetRandomItem(_items);
}

std::optional<std::vector<ConsumableInfo>> DropOptionRandom::GetRandomConsumables() const {
  // Both ends can be drawn, so a chance of 0 still comes up on a draw of exactly 0.
  if (Engine::Current().GetRandom().Range(0.0f, 1.0f) > _probability) return std::nullopt;
  return _items;
}

REGISTER_STORED(DropOptionRandom);
REGISTER_STORED(SmartDropOptionRandom);

}  // namespace Tidewell
