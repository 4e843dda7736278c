/*
 * Writes the dive's room request and turns the server's room answer into the leaderboard. Rows
 * above the cheater limit go first, then cheat rows are merged in or the list is sorted, and only
 * then is it prepared. A standard exception on the way ends in an empty room and a log line, not
 * in the caller.
 */
#include "game/events/underwater/competition/underwater_competition.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

std::vector<ConsumableInfo> UnderwaterLocationRewards::GetRewardsByPlace(int place) const {
  return PlaceBandReward::OfPlace(_placeRewards, place);
}

void UnderwaterEventRequest::WriteEventParameters(RequestParameters& parameters) const {
  LocationEventRequest::WriteEventParameters(parameters);
  // The erase has to follow the base call, which may write this key.
  if (IgnoreDeadline) parameters.erase("createCompetitionDeadline");
  LocationEventModifier(parameters).PlayerLimit(MaxPlayers);
}

void UnderwaterLocationEventTopManager::PopulateData(const std::string& reply, std::optional<std::string> myUid,
                                                     const std::optional<LocationEventTopRows>& cheatRows,
                                                     int cheaterScoreLimit) {
  // Cleared before parsing, so a failed read cannot leave the last room's rows or place.
  _topElements = {};
  _myPosition = nullptr;
  _myPlace = 0;
  _roomId = 0;
  try {
    _myUid = std::move(myUid);
    const Json room = Json::Parse(reply);
    if (!room.IsObject()) throw FormatError("The room is no object");
    if (const Json* id = room.Find("_id"); id && !id->IsNull()) _roomId = id->As<int64_t>();
    if (const Json* players = room.Find("players"); players && !players->IsNull())
      _topElements = players->As<LocationEventTopRows>();
    // With a limit of 1000, a score of 1000 stays and 1001 goes; 0 turns the filter off.
    if (cheaterScoreLimit > 0)
      std::erase_if(_topElements, [cheaterScoreLimit](const auto& row) { return row->Score() > cheaterScoreLimit; });
    if (cheatRows)
      MergeCheatData(*cheatRows);
    else
      SortData();
    Prepare();
  } catch (const std::exception& error) {
    // The rows may already be filled when a later step throws.
    _topElements = {};
    _roomId = 0;
    Log::Error(Format("{0} Failed to read top: {1}", "UnderwaterLocationEventTopManager", error.what()));
  }
}

REGISTER_STORED(UnderwaterPersonalReward);
REGISTER_STORED(UnderwaterLocationRewards);

}  // namespace Tidewell
