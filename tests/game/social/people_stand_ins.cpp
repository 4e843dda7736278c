#include "tests/game/social/people_stand_ins.h"

namespace Tidewell {

REGISTER_STORED(StandInAccount);
REGISTER_STORED(StandInPeople);

std::string LaunchWithPeopleStandIns() {
  std::string launch = ReadFile("content/core/Process/Launch.json").value();
  const auto replace = [&launch](const std::string& from, const std::string& to) {
    // A text that is not found gives npos, and replace then throws std::out_of_range instead of
    // leaving the list unchanged.
    launch.replace(launch.find(from), from.size(), to);
  };
  replace(R"({ "_service": { "$type": "FacebookService" } })", R"({ "_service": { "$type": "StandInAccount" } })");
  replace(R"({ "_service": { "$type": "PeopleService" } })", R"({ "_service": { "$type": "StandInPeople" } })");
  return launch;
}

}  // namespace Tidewell
