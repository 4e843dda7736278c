/*
 * Registers the work action record so that stored data can hold it.
 */
#include "game/location/tiles/location_character_view.h"

namespace Tidewell {

REGISTER_STORED(LocationCharacterActionData);

}  // namespace Tidewell
