#pragma once

#include "base/math/vector.h"
#include "engine/scene/component.h"

namespace Tidewell {

class Camera;
class CameraContainer;

// An object of the interface that stays over the map's origin, so that what stands under it scrolls with the map.
class SnappedToLocation final : public Component {
public:
  void Initialize(const CameraContainer& container);
  Vector3 GetUiLocalPosition(Vector3 worldPosition) const;

private:
  void OnEnable() override;
  void Follow();

  Ref<Camera> _uiCamera;
  Ref<Camera> _worldCamera;
  float _uiCameraDistance = 0;

  STORED(SnappedToLocation, Component);
};

}  // namespace Tidewell
