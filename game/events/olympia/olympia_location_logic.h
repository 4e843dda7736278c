#pragma once

#include "game/expeditions/expedition_logic.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {

// The leaderboard event's maps, which are played as expedition maps.
class IOlympiaLocationLogic : public virtual IExpeditionLogic,
                              public virtual ITiledLocationLogic,
                              public virtual IEventLocationLogic {};

}  // namespace Tidewell
