#pragma once

#include <vector>

#include "base/json/json.h"
#include "game/location/lifecycle/i_location_service.h"

namespace Tidewell {

class IBattlePassStateModel;

// The expeditions and events as the servers are told of them, sorted by how far they have come.
namespace RequestUtility {

Json GetStartedLocations(const std::vector<LocationData>& locationsData);
Json GetCompletedLocations(const std::vector<LocationData>& locationsData);
std::vector<std::string> GetClosedLocations(const std::vector<LocationData>& locationsData);

// The stored seasons of the battle pass: those that have not ended, and those that have.
struct BattlePassRecords {
  Json Started = Json::Array();
  Json Completed = Json::Array();
};
BattlePassRecords GetBattlePasses(IBattlePassStateModel& battlePasses, DateTime currentTime);
// The latest end of a season that has not ended; with none, the seconds of the minute of `currentTime`, which lies
// before every real server time.
int64_t GetLastStartedBattlePassEndTime(IBattlePassStateModel& battlePasses, DateTime currentTime);

}  // namespace RequestUtility

}  // namespace Tidewell
