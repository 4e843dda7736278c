/*
 * Finds a level's multiplier by the first range that holds it: with ranges 1 to 10 and 10 to 20,
 * level 10 takes the first.
 */
#include "game/events/decoration/decoration_event_balance.h"

#include <algorithm>

namespace Tidewell {

int DecorationEventBalance::GetMultiplierForLevel(int level) const {
  const auto found = std::ranges::find_if(_levelRanges, [level](const LevelRangeBalance& range) {
    return range.MinLevel() <= level && level <= range.MaxLevel();
  });
  return found == _levelRanges.end() ? 0 : found->Multiplier();
}

REGISTER_STORED(DecorationEventBalance);

}  // namespace Tidewell
