#pragma once

#include "game/core/services/i_service.h"
#include "game/location/camera/camera_container.h"

namespace Tidewell {

class ICameraService : public ServiceInterface<ICameraService> {
public:
  virtual Ref<CameraContainer> Container() const = 0;

  Ref<Camera> GetWorldCamera() const { return Container()->WorldCamera(); }
  // The point of the map in the middle of the screen.
  Vector3 GetWorldCenter() const;
  Vector2Int GetCenterTile() const;
};

}  // namespace Tidewell
