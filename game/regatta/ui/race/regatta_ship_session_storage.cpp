/*
 * Keeps one score per clan for the regatta whose start was last set; a different start empties the
 * map, and an update hands back the score it replaces.
 */
#include "game/regatta/ui/race/regatta_ship_session_storage.h"

#include <utility>

namespace Tidewell {

void RegattaShipSessionStorage::SetCurrentRegatta(DateTime start) {
  if (start == _time) return;
  _time = start;
  _boatScopes.clear();
}

int32_t RegattaShipSessionStorage::UpdateBoatLastScore(int64_t clanId, int32_t score) {
  const auto [entry, added] = _boatScopes.try_emplace(clanId, score);
  if (added) return score;
  return std::exchange(entry->second, score);
}

void RegattaShipSessionStorage::Reset() {
  _boatScopes.clear();
  _time = DateTime::Min();
}

}  // namespace Tidewell
