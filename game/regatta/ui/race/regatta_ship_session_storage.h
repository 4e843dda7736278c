#pragma once

#include <cstdint>
#include <unordered_map>

#include "base/time/date_time.h"

namespace Tidewell {

// The score at which the player last saw each boat of the present regatta, for this run of the game only: a boat
// sails from there to its new score once per change, however often the race view opens.
class RegattaShipSessionStorage {
public:
  static void SetCurrentRegatta(DateTime start);
  // The score seen before, or this one when the boat is new.
  static int32_t UpdateBoatLastScore(int64_t clanId, int32_t score);
  static void Reset();

private:
  static inline std::unordered_map<int64_t, int32_t> _boatScopes;
  static inline DateTime _time = DateTime::Min();
};

}  // namespace Tidewell
