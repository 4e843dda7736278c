/*
 * Registers the stored locations config and the trait naming one location.
 */
#include "game/location/config/locations_config.h"

namespace Tidewell {

REGISTER_STORED(LocationsConfig);
REGISTER_STORED(LocationDependedTrait);

}  // namespace Tidewell
