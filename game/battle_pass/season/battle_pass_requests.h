#pragma once

#include "base/json/json.h"
#include "base/time/date_time.h"

namespace Tidewell {

class IBattlePassStateModel;

// The seasons as the servers are told of them.
namespace BattlePassRequests {

// The stored seasons of the battle pass: those that have not ended, and those that have.
struct Records {
  Json Started = Json::Array();
  Json Completed = Json::Array();
};
Records GetBattlePasses(IBattlePassStateModel& battlePasses, DateTime currentTime);
// The latest end of a season that has not ended; with none, the seconds of the minute of `currentTime`, which lies
// before every real server time.
int64_t GetLastStartedBattlePassEndTime(IBattlePassStateModel& battlePasses, DateTime currentTime);

}  // namespace BattlePassRequests

}  // namespace Tidewell
