/*
 * Picks the zoom config in force and measures orthographic sizes against its limits.
 */
#include "game/location/camera/settings/zoom_settings.h"

#include "base/math/scalar.h"
#include "game/core/log/log.h"

namespace Tidewell {

void ZoomSettings::UpdateSettings(const Ref<CameraZoomSettingsConfig>& config) {
  if (const auto& chosen = config ? config : _config)
    _current = chosen;
  else
    Log::Error("ZoomSettings Not found default zoom configuration or override!");
}

float ZoomSettings::ClampOrthographicSize(float size, bool withBorder) const {
  // With limits of 6 and 12 and a border of 2, the size may run from 4 to 14 with the border, and
  // from 6 to 12 without.
  const float border = withBorder ? Current().Border() : 0;
  return Clamp(size, Current().MinOrthographicSize() - border, Current().MaxOrthographicSize() + border);
}

float ZoomSettings::GetOrthographicSizeRatio(float size) const {
  return InverseLerp(Current().MinOrthographicSize(), Current().MaxOrthographicSize(), size);
}

}  // namespace Tidewell
