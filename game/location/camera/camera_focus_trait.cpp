/*
 * Registers the trait whose cell offset FocusCameraCommand adds for an item.
 */
#include "game/location/camera/camera_focus_trait.h"

namespace Tidewell {

REGISTER_STORED(CameraFocusTrait);

}  // namespace Tidewell
