/*
 * Registers the config as a stored type; its one getter is in the header.
 */
#include "game/location_items/configs/kind_config.h"

namespace Tidewell {

REGISTER_STORED(KindConfig);

}  // namespace Tidewell
