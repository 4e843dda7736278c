/*
 * Registers the container of input effects as a stored type.
 */
#include "game/location/input/appliances/input_animation_container.h"

#include "game/location/input/interaction/click_selection.h"

namespace Tidewell {

REGISTER_STORED(InputAnimationContainer);

}  // namespace Tidewell
