#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/network/requests/request_parameters.h"
#include "game/services/content/downloads/location_downloads.h"

namespace Tidewell {

class EventLocationData;

// Asks the battle pass feed which seasons it offers this player, and answers its reply.
class GetBattlePassCommand {
public:
  Task<std::string> Execute(this GetBattlePassCommand self);
};

// What the feed is told of the player: cohorts, spending, the seasons met so far and the goods held.
class WriteBattlePassParametersCommand {
public:
  explicit WriteBattlePassParametersCommand(RequestParameters& parameters) : _parameters(parameters) {}

  Task<> Execute(this WriteBattlePassParametersCommand self);

private:
  RequestParameters& _parameters;
};

// The feed's seasons as event locations, one for each item of its reply that can be read.
class DownloadBattlePassLocationsModule final : public BaseLogicModule, public IDownloadLocationsModule {
public:
  static constexpr char ID_PREFIX[] = "battlepass:";

  Task<std::vector<Ref<EventLocationData>>> GetLocations() override;

  // A reply that is no XML gives no season; an item that cannot be read is skipped alone, with a warning.
  static Task<std::vector<Ref<EventLocationData>>> ProcessResponse(std::string reply);
  // A season's uid ends up in dotted paths of the player's state, so only plain ones are taken.
  static bool IsSafeSeasonUid(const std::string& uid);

  STORED(DownloadBattlePassLocationsModule, Object);
};

}  // namespace Tidewell
