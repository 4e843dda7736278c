/*
 * Reads the held count once, then hands it out in reservations without touching the player's own
 * count.
 */
#include "game/economy/tools/tool_remains_counter.h"

#include <utility>

#include "game/economy/consumables/consumable_utility.h"

namespace Tidewell {

void ToolRemainsCounter::Initialize(const std::string& consumableUid) {
  if (!std::exchange(_initialized, true)) _count = ConsumableUtility::GetConsumableCount(consumableUid);
}

// With 5 left, reserving 3 leaves 2; another 3 is refused and the 2 stay.
bool ToolRemainsCounter::TryReserve(int amount) {
  if (_count < amount) return false;
  _count -= amount;
  return true;
}

}  // namespace Tidewell
