#pragma once

#include "base/async/task.h"
#include "game/location/lifecycle/location_state_transition.h"

namespace Tidewell {

// Replays a transition of the current location; the town, or no location at all, is sent none.
class ChangeLocationStateCommand {
public:
  explicit ChangeLocationStateCommand(LocationStateTransition state) : _state(state) {}

  Task<> Execute(this ChangeLocationStateCommand self);

private:
  LocationStateTransition _state;
};

// Covers every tile of the current location with fog again, or clears it.
class LocationCloudsCommand {
public:
  explicit LocationCloudsCommand(bool cover) : _cover(cover) {}

  Task<> Execute(this LocationCloudsCommand self);

private:
  bool _cover;
};

}  // namespace Tidewell
