#include "game/location/camera/focus_settings.h"

#include "engine/render/camera.h"
#include "game/core/math/vector_utility.h"

namespace Tidewell {

std::optional<Vector2> FocusSettings::TryGetFocusWorldPosition(const Camera& camera, const Rect& worldRect) const {
  const Rect view = camera.WorldRect();
  const Vector2 half = worldRect.Size() / 2;
  const Rect inner = Rect::FromMinMax(view.Min() + _paddingMin + half, view.Max() - _paddingMax - half);
  const Vector2 overhang = worldRect.Center() - GetClamped(worldRect.Center(), inner);
  if (overhang == Vector2{}) return std::nullopt;
  return view.Center() + overhang;
}

}  // namespace Tidewell
