#pragma once

#include "game/core/providers/i_provider.h"

namespace Tidewell {

// Pays for the legacy items that the migration took off the map, and, on each entry into the town, the goods that
// the server granted the player.
class ICompensationProvider : public LogicProviderInterface<ICompensationProvider> {};

}  // namespace Tidewell
