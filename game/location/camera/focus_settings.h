#pragma once

#include <optional>
#include <span>
#include <vector>

#include "base/math/rect.h"
#include "base/stored/stored.h"

namespace Tidewell {

class Camera;

// How the camera brings a rectangle into view: with a margin from the view's edges in world units, and then clear of
// the buttons and counters of the interface (`InterfaceEdge`) by a margin in units of the interface's layout, which
// keeps its size while the map zooms.
class FocusSettings {
public:
  // The nearest place from which the camera shows the rectangle, with those of its parts that are given clear of the
  // interface (all of it, when none are); nothing when it does already.
  std::optional<Vector2> TryGetFocusWorldPosition(const Camera& camera, const Rect& worldRect,
                                                  std::span<const Rect> parts = {}) const;
  // The place nearest to `target` from which the camera shows the rectangle clear of the interface, at its zoom now.
  Vector2 ClearOfInterface(const Camera& camera, Vector2 target, const Rect& worldRect) const;
  // The nearest place within `reach`, the places the camera's centre may take, from which the camera shows the
  // rectangle clear of the interface at its zoom now; nothing where there is none.
  std::optional<Vector2> ClearOfInterfaceWithin(const Camera& camera, const Rect& reach, const Rect& worldRect) const;

private:
  // How much further a camera moved by `shift` must go for the rectangles to stand clear of the interface.
  Vector2 MoveClearOfInterface(const Camera& camera, Vector2 shift, std::span<const Rect> worldRects) const;
  // Whether the camera, standing at `position` at its zoom now, would show the rectangle clear of the interface.
  bool ShowsClearOfInterface(const Camera& camera, Vector2 position, const Rect& worldRect) const;
  // The rectangles on the screen, in pixels, as the camera moved by `shift` would show them.
  static std::vector<Rect> OnScreen(const Camera& camera, Vector2 shift, std::span<const Rect> worldRects);

  Vector2 _paddingMin;  // Left and bottom, in world units.
  Vector2 _paddingMax;
  float _interfacePadding = 8;  // From the interface's edges, in layout pixels.

  STORED_RECORD(_paddingMin, _paddingMax, _interfacePadding);
};

}  // namespace Tidewell
