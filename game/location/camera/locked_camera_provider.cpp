/*
 * Takes the world camera from the camera container, puts it at a fixed place with a stored
 * orthographic size, then locks its controller. The controller is kept from the run to the
 * release, because the release has to unlock the same one.
 */
#include "game/location/camera/locked_camera_provider.h"

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/core/providers/base_provider.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/i_camera_controller.h"

namespace Tidewell {

class LockedCameraProvider final : public BaseProvider, public ILockedCameraProvider {
  Task<> OnRun() override {
    const auto container = CameraUtility::GetCameraContainer();
    _cameraController = container->GetCameraController();
    container->WorldCamera()->Owner()->SetPosition({0, 0, -110});
    container->WorldCamera()->SetOrthographicSize(_cameraOrthographicSize);
    _cameraController->SetCameraLocking(true);
    co_return;
  }

  void OnRelease() override {
    // A release with no run before it finds no controller here and unlocks nothing.
    if (_cameraController) _cameraController->SetCameraLocking(false);
    _cameraController = nullptr;
  }

  float _cameraOrthographicSize = 0;
  Ref<ICameraController> _cameraController;

  STORED(LockedCameraProvider, BaseProvider, _cameraOrthographicSize);
};

REGISTER_STORED(LockedCameraProvider);

}  // namespace Tidewell
