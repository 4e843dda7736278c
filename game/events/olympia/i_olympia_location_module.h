#pragma once

#include "game/location/expedition/expedition_logic.h"
#include "game/location/modules/i_completable_location_module.h"
#include "game/location/modules/i_location_module.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {

class ILocationModel;
class IOlympiaLocationConfig;

// The logic of the leaderboard event's maps, which are played as expedition maps.
class IOlympiaLocationLogic : public virtual IExpeditionLogic,
                              public virtual ITiledLocationLogic,
                              public virtual IEventLocationLogic {};

// The leaderboard event, as its popups see it.
class IOlympiaLocationModule : public virtual IEventLocationModuleOf<IOlympiaLocationConfig, ILocationModel>,
                               public virtual ICompletableLocationModule {
public:
  // Opens the room's leaderboard, and does not wait for it.
  virtual void ShowLeaderBoard() = 0;
};

}  // namespace Tidewell
