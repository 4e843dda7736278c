/*
 * Passes Initialize and Release on to what lies below the container's owner, and marks that owner
 * on awaking to be kept when scenes change.
 */
#include "game/location/camera/camera_container.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/camera/settings/camera_settings_configs.h"
#include "game/location/input/input_handler.h"

namespace Tidewell {

void CameraContainer::Initialize() { InitializeOthersBelow(*Owner()); }

void CameraContainer::Release() { ReleaseOthersBelow(*Owner()); }

void CameraContainer::OnAwake() { Owner()->KeepOnSceneLoad(); }

REGISTER_STORED(CameraContainer);

}  // namespace Tidewell
