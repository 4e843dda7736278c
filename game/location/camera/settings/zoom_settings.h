#pragma once

#include "game/location/camera/settings/camera_settings_configs.h"

namespace Tidewell {

// The zoom settings in force.
class ZoomSettings {
public:
  // Null goes back to the default config.
  void UpdateSettings(const Ref<CameraZoomSettingsConfig>& config);
  const CameraZoomSettingsConfig& Current() const { return *_current; }

  float ClampOrthographicSize(float size, bool withBorder) const;
  float GetOrthographicSizeRatio(float size) const;

private:
  Ref<CameraZoomSettingsConfig> _config;
  Ref<CameraZoomSettingsConfig> _current = New<CameraZoomSettingsConfig>();

  STORED_RECORD(_config);
};

}  // namespace Tidewell
