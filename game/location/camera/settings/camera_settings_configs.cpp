/*
 * Registers the camera's scroll and zoom configs as stored types.
 */
#include "game/location/camera/settings/camera_settings_configs.h"

namespace Tidewell {

REGISTER_STORED(CameraScrollSettingsConfig);
REGISTER_STORED(CameraZoomSettingsConfig);

}  // namespace Tidewell
