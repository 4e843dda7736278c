#pragma once

#include "base/math/rect.h"
#include "game/location/camera/settings/camera_settings_configs.h"

namespace Tidewell {

// The scroll settings in force, and where the world's bounds let the camera be.
class ScrollSettings {
public:
  // Null goes back to the default config.
  void UpdateSettings(const Ref<CameraScrollSettingsConfig>& config);
  const CameraScrollSettingsConfig& Current() const { return *_current; }

  void SetWorldBounds(const Rect& worldBounds) { _worldBounds = worldBounds; }
  void UpdateCameraBounds(float orthographicSize);
  // Half the height of the view, as of the last UpdateCameraBounds.
  float CameraHalfHeight() const { return _cameraHalfHeight; }

  // To the largest size at which the view is no wider than the world.
  float ClampOrthographicSize(float size) const;

  // With the border the view may reach the world's edge; without, it stays one border inside.
  Vector3 ClampPosition(Vector3 position, bool withBorder) const;

  Vector3 CreateStartInertia(Vector3 velocity) const;
  Vector3 DumpInertia(Vector3 inertia) const { return inertia * Current().InertiaDumpFactor(); }

private:
  Ref<CameraScrollSettingsConfig> _config;
  Ref<CameraScrollSettingsConfig> _current = New<CameraScrollSettingsConfig>();
  Rect _worldBounds;
  float _cameraHalfHeight = 0;
  Rect _cameraBounds;  // Of the camera's centre. Its size is negative when the view is larger than the world.

  STORED_RECORD(_config);
};

}  // namespace Tidewell
