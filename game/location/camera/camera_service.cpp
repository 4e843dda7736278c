#include "game/location/camera/camera_service.h"

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "game/core/bus/message_service.h"
#include "game/core/configs/base_config.h"
#include "game/core/services/base_service.h"
#include "game/core/session/session.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/i_resources_service.h"

namespace Tidewell {

// Names the template of the camera container.
class CameraManagerConfig final : public BaseConfig {
public:
  const AssetReference& CameraContainerReference() const { return _cameraContainerReference; }

private:
  AssetReference _cameraContainerReference;

  STORED(CameraManagerConfig, BaseConfig, _cameraContainerReference);
};

// Finds the camera container of the loaded scene, starts it, and hands it to everybody else.
class CameraService final : public BaseService, public ICameraService {
  Ref<CameraContainer> Container() const override { return _cameraContainer; }

  Task<> OnRun() override {
    co_await Session::Service::Run<IResourcesService>();
    co_await Session::Service::Run<IMessageService>();
    // The container ends with each session, so a reload finds none in the scene.
    if (_config && !Scene::FindFirst<CameraContainer>())
      co_await CustomInstantiate(_config->CameraContainerReference(), nullptr);
    _cameraContainer = Scene::FindFirst<CameraContainer>();
    if (!_cameraContainer) throw Error("[CameraService] Couldn't find object with CameraContainer Component.");
    _cameraContainer->Initialize();
  }

  void OnRelease() override {
    if (!Alive(_cameraContainer)) return;
    _cameraContainer->Release();
    // At once: the next session may look for its own container within this frame.
    _cameraContainer->Owner()->DestroyImmediate();
  }

  Ref<CameraManagerConfig> _config;
  Ref<CameraContainer> _cameraContainer;

  STORED(CameraService, BaseService, _config);
};

REGISTER_STORED(CameraManagerConfig);
REGISTER_STORED(CameraService);

Vector3 ICameraService::GetWorldCenter() const { return GetWorldCamera()->Owner()->Position().XY(); }

Vector2Int ICameraService::GetCenterTile() const {
  return LocationUtility::Service()->Location()->DefaultGrid()->GetAxialPosition(GetWorldCenter());
}

}  // namespace Tidewell
