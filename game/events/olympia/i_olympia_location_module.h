#pragma once

#include "game/location/modules/i_location_module.h"

namespace Tidewell {

class ILocationModel;
class IOlympiaLocationConfig;

// The leaderboard event, as its popups see it.
class IOlympiaLocationModule : public virtual IEventLocationModuleOf<IOlympiaLocationConfig, ILocationModel>,
                               public virtual ICompletableLocationModule {
public:
  // Opens the room's leaderboard, and does not wait for it.
  virtual void ShowLeaderBoard() = 0;
};

}  // namespace Tidewell
