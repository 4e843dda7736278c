/*
 * Turns the world's bounds and the view's size into limits for the camera's centre, and a scroll's
 * velocity into a glide. UpdateCameraBounds has to run after a change of bounds, size or config,
 * since ClampPosition reads the rectangle it left.
 */
#include "game/location/camera/settings/scroll_settings.h"

#include "engine/render/screen.h"
#include "game/core/log/log.h"

namespace Tidewell {
namespace {

float ScreenAspect() { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

}  // namespace

void ScrollSettings::UpdateSettings(const Ref<CameraScrollSettingsConfig>& config) {
  if (const auto& chosen = config ? config : _config)
    _current = chosen;
  else
    Log::Error("ZoomSettings Not found default scrol configuration or override!");
}

void ScrollSettings::UpdateCameraBounds(float orthographicSize) {
  _cameraHalfHeight = orthographicSize;
  const float border = Current().Border();
  // With aspect 2, size 6 and border 2 the margin is 14 by 8, so a world of 40 by 30 leaves the
  // centre 12 by 14.
  const Vector2 margin{orthographicSize * ScreenAspect() + border, orthographicSize + border};
  _cameraBounds = Rect::Around(_worldBounds.Center(), _worldBounds.Size() - margin * 2);
}

float ScrollSettings::ClampOrthographicSize(float size) const {
  // A world of zero width sets no limit; a width of 40 at aspect 2 allows at most 10.
  return _worldBounds.Width == 0 ? size : std::min(size, _worldBounds.Width / ScreenAspect() / 2);
}

Vector3 ScrollSettings::ClampPosition(Vector3 position, bool withBorder) const {
  const float border = withBorder ? Current().Border() : 0;
  const Vector2 min = _cameraBounds.Min();
  const Vector2 max = _cameraBounds.Max();
  return {Clamp(position.X, min.X - border, max.X + border), Clamp(position.Y, min.Y - border, max.Y + border),
          position.Z};
}

Vector3 ScrollSettings::CreateStartInertia(Vector3 velocity) const {
  if (velocity.Length() < Current().InertiaMinSpeedForStart()) return {};
  return velocity * Current().InertiaStartImpulse();
}

}  // namespace Tidewell
