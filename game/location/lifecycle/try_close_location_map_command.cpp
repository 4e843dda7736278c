#include "game/location/lifecycle/try_close_location_map_command.h"

namespace Tidewell {

// No kind of location that this game loads has a map of its own to close yet, so there is nothing to ask.
Task<bool> TryCloseLocationMapCommand::Execute(this TryCloseLocationMapCommand) { co_return false; }

}  // namespace Tidewell
