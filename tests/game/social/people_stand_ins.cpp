#include "tests/game/social/people_stand_ins.h"

namespace Tidewell {

REGISTER_STORED(StandInAccount);
REGISTER_STORED(StandInPeople);

std::string LaunchWithPeopleStandIns() {
  std::string launch = ReadFile("content/core/Process/Launch.json").value();
  const std::string account = R"({ "_service": { "$type": "FacebookService" } })";
  launch.replace(launch.find(account), account.size(),
                 R"({ "_service": { "$type": "StandInAccount" } }, { "_service": { "$type": "StandInPeople" } })");
  return launch;
}

}  // namespace Tidewell
