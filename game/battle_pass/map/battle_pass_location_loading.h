#pragma once

#include <string>

#include "base/async/task.h"
#include "game/core/processes/base_process.h"
#include "game/services/content/preloading/base_preloader.h"

namespace Tidewell {

// Opens the season's map from the town under the loading screen, by running the map's own process list. A request
// while any load of a place is under way (`PlaceLoads`), this one's among them, is dropped.
struct LoadBattlePassLocationCommand {
  // The uid under which the map is announced.
  static constexpr const char* BATTLE_PATH_LOCATION_UID = "battlepass";

  // The uid of the season's location config: the module's event id.
  explicit LoadBattlePassLocationCommand(std::string battlePassId) : _battlePassId(std::move(battlePassId)) {}

  Task<> Execute(this LoadBattlePassLocationCommand self);

private:
  std::string _battlePassId;
};

namespace BattlePassLocation {

// Opens the running season's map as the town's button of the season does, and only where that button stands: in the
// player's own town. On an event island or a friend's farm the player stays there, since the map opened from there
// would take the player off the island, or be refused while that trip goes on; on the map itself nothing happens.
void OpenMapFromOwnTown();

}  // namespace BattlePassLocation

// Takes the player from the map back to the town, and ends once a location has finished loading.
struct CloseBattlePassLocationCommand {
  Task<> Execute(this CloseBattlePassLocationCommand self);
};

// The step of the map's process list that creates the map's location object from the running season.
class CreateBattlePassLocationProcess final : public BaseProcess {
protected:
  Task<> OnExecute(Ref<ProcessContext> context) override;

  STORED(CreateBattlePassLocationProcess, BaseProcess);
};

// Downloads the map of a season ahead of its first open.
class BattlePassPreloader final : public BasePreloader {
public:
  using BasePreloader::BasePreloader;

protected:
  Task<> StartInternal() override;
};

}  // namespace Tidewell
