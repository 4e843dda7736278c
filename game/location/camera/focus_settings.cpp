#include "game/location/camera/focus_settings.h"

#include "engine/render/camera.h"
#include "game/core/math/vector_utility.h"
#include "game/ui/framework/screen/interface_edge.h"

namespace Tidewell {

// Measured in pixels of the screen: the interface keeps its size while the map zooms. The rectangle is brought into
// what the edges of the interface leave free of the screen, from side to side and from top to bottom.
std::optional<Vector2> FocusSettings::TryGetFocusWorldPosition(const Camera& camera, const Rect& worldRect) const {
  const Rect view = camera.WorldRect();
  const Rect screen = camera.PixelRect();
  if (view.Height <= 0 || screen.Height <= 0) return std::nullopt;
  const float pixelsPerUnit = screen.Height / view.Height;
  const auto toScreen = [&](Vector2 point) { return screen.Min() + (point - view.Min()) * pixelsPerUnit; };
  const Rect onScreen = Rect::FromMinMax(toScreen(worldRect.Min()), toScreen(worldRect.Max()));

  const float scale = InterfaceEdge::LayoutScale();
  const Rect free = InterfaceEdge::FreeArea(screen);
  const Vector2 half = onScreen.Size() / 2;
  const Rect inner = Rect::FromMinMax(free.Min() + _paddingMin * scale + half, free.Max() - _paddingMax * scale - half);
  const Vector2 move = onScreen.Center() - GetClamped(onScreen.Center(), inner);
  if (move == Vector2{}) return std::nullopt;
  return view.Center() + move / pixelsPerUnit;
}

}  // namespace Tidewell
