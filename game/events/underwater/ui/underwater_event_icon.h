#pragma once

#include "game/events/locations/ui/event_location_icon.h"

namespace Tidewell {

// The dive's icon in the town's left column: with the time left, the player's place in the room and a gift mark
// while a goal waits to be shown on the leaderboard.
class UnderwaterEventLocationIconModel final : public EventLocationIconModel {
public:
  using EventLocationIconModel::EventLocationIconModel;
};

}  // namespace Tidewell
