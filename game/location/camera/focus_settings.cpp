#include "game/location/camera/focus_settings.h"

#include <vector>

#include "engine/render/camera.h"
#include "game/core/math/vector_utility.h"
#include "game/ui/framework/screen/interface_edge.h"

namespace Tidewell {

namespace {

// How far a rectangle of that half size, centred at `center`, must move to lie within `area`; zero when it does.
Vector2 MoveInto(Vector2 center, Vector2 half, const Rect& area) {
  const Rect inner = Rect::FromMinMax(area.Min() + half, area.Max() - half);
  return center - GetClamped(center, inner);
}

}  // namespace

// First the rectangle is brought inside the view less its world margins; then, from there, clear of the interface.
// The second step also runs when the first needs no move.
std::optional<Vector2> FocusSettings::TryGetFocusWorldPosition(const Camera& camera, const Rect& worldRect,
                                                               std::span<const Rect> parts) const {
  const Rect view = camera.WorldRect();
  if (view.Height <= 0 || camera.PixelRect().Height <= 0) return std::nullopt;
  const Vector2 padded = MoveInto(worldRect.Center(), worldRect.Size() / 2,
                                  Rect::FromMinMax(view.Min() + _paddingMin, view.Max() - _paddingMax));
  const Vector2 move = padded + MoveClearOfInterface(camera, padded, parts.empty() ? std::span(&worldRect, 1) : parts);
  if (move == Vector2{}) return std::nullopt;
  return view.Center() + move;
}

Vector2 FocusSettings::ClearOfInterface(const Camera& camera, Vector2 target, const Rect& worldRect) const {
  return target + MoveClearOfInterface(camera, target - camera.WorldRect().Center(), std::span(&worldRect, 1));
}

// The rectangle can stand on the screen only where some place of the camera within its reach puts it: that part of
// the screen bounds the shortest shift clear of the interface, which is then tried.
std::optional<Vector2> FocusSettings::ClearOfInterfaceWithin(const Camera& camera, const Rect& reach,
                                                             const Rect& worldRect) const {
  const Rect view = camera.WorldRect();
  const Rect screen = camera.PixelRect();
  const std::vector<Rect> onScreen = OnScreen(camera, {}, std::span(&worldRect, 1));
  if (onScreen.empty()) return std::nullopt;
  const float pixelsPerUnit = screen.Height / view.Height;
  const Vector2 center = view.Center();
  const Rect& rect = onScreen.front();
  // The camera moving one way moves the rectangle on the screen the other.
  const Rect reachable = Rect::FromMinMax(rect.Min() - (reach.Max() - center) * pixelsPerUnit,
                                          rect.Max() + (center - reach.Min()) * pixelsPerUnit);
  const float margin = _interfacePadding * InterfaceEdge::LayoutScale();
  const Rect inside = Rect::FromMinMax(screen.Min() + Vector2{margin, margin}, screen.Max() - Vector2{margin, margin});
  const Rect bounds = Rect::FromMinMax(
      Vector2{std::max(inside.X, reachable.X), std::max(inside.Y, reachable.Y)},
      Vector2{std::min(inside.Max().X, reachable.Max().X), std::min(inside.Max().Y, reachable.Max().Y)});
  if (bounds.Width < rect.Width || bounds.Height < rect.Height) return std::nullopt;
  const Vector2 position = center - InterfaceEdge::ShiftClearOfEdges(onScreen, bounds, margin) / pixelsPerUnit;
  const Vector2 within = GetClamped(position, reach);
  if (!ShowsClearOfInterface(camera, within, worldRect)) return std::nullopt;
  return within;
}

bool FocusSettings::ShowsClearOfInterface(const Camera& camera, Vector2 position, const Rect& worldRect) const {
  const Rect screen = camera.PixelRect();
  const std::vector<Rect> onScreen = OnScreen(camera, position - camera.WorldRect().Center(), std::span(&worldRect, 1));
  if (onScreen.empty()) return false;
  const float margin = _interfacePadding * InterfaceEdge::LayoutScale();
  // Less than a pixel out or under counts as clear, as a rectangle placed exactly the margin away is.
  constexpr float SLACK = 1;
  const Rect inside = Rect::FromMinMax(screen.Min() + Vector2{margin - SLACK, margin - SLACK},
                                       screen.Max() - Vector2{margin - SLACK, margin - SLACK});
  const Rect& rect = onScreen.front();
  const Rect grown = Rect::FromMinMax(rect.Min() - Vector2{margin - SLACK, margin - SLACK},
                                      rect.Max() + Vector2{margin - SLACK, margin - SLACK});
  return inside.Contains(rect.Min()) && inside.Contains(rect.Max()) &&
         InterfaceEdge::CoveredArea(grown, PassingEdges::Ignored) < 1;
}

std::vector<Rect> FocusSettings::OnScreen(const Camera& camera, Vector2 shift, std::span<const Rect> worldRects) {
  const Rect view = camera.WorldRect();
  const Rect screen = camera.PixelRect();
  std::vector<Rect> onScreen;
  if (view.Height <= 0 || screen.Height <= 0) return onScreen;
  const float pixelsPerUnit = screen.Height / view.Height;
  const Vector2 viewMin = view.Min() + shift;
  const auto toScreen = [&](Vector2 point) { return screen.Min() + (point - viewMin) * pixelsPerUnit; };
  for (const Rect& rect : worldRects) onScreen.push_back(Rect::FromMinMax(toScreen(rect.Min()), toScreen(rect.Max())));
  return onScreen;
}

// The rectangle is put on the screen as the camera would show it once moved, and brought the shortest way clear of the
// buttons and counters that stand near it, by their own margin, and inside the screen by the same margin.
Vector2 FocusSettings::MoveClearOfInterface(const Camera& camera, Vector2 shift,
                                            std::span<const Rect> worldRects) const {
  const std::vector<Rect> onScreen = OnScreen(camera, shift, worldRects);
  if (onScreen.empty()) return {};
  const Rect screen = camera.PixelRect();
  const float pixelsPerUnit = screen.Height / camera.WorldRect().Height;
  const float margin = _interfacePadding * InterfaceEdge::LayoutScale();
  const Rect inside = Rect::FromMinMax(screen.Min() + Vector2{margin, margin}, screen.Max() - Vector2{margin, margin});
  // The rectangle on the screen moves one way as the camera moves the other.
  return InterfaceEdge::ShiftClearOfEdges(onScreen, inside, margin) / -pixelsPerUnit;
}

}  // namespace Tidewell
