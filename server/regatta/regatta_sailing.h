#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.h"

namespace Tidewell {

// How fast a crew sails: tasks an hour for the whole boat, the hour of the day from which it rests six hours, and
// how long after the start its first member takes a task, so that the boats do not sail in step (neither for a
// pace that a test or a journey fixed).
struct RegattaPace {
  double TasksPerHour = 0;
  std::optional<int> RestFromHour;
  int64_t FirstTake = 0;
};

// A bot clan's pace in a race when none is fixed for it: the same for the race and clan every time.
RegattaPace DrawnPace(int64_t clan, int64_t raceId);

// One boat's crew of bots takes and does its tasks in a race of that start and end, up to `until`; whether anything
// changed.
bool SailCrew(int64_t raceStart, int64_t raceEnd, Json& boat, const std::vector<std::string>& crew,
              const RegattaPace& pace, int64_t until);

}  // namespace Tidewell
