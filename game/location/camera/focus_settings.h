#pragma once

#include <optional>

#include "base/math/rect.h"
#include "base/stored/stored.h"

namespace Tidewell {

class Camera;

// The margins that a focused rectangle keeps from the screen's edges and from the buttons and counters of the
// interface (`InterfaceEdge`), in units of the interface's layout, so that they hold at every zoom and screen size.
class FocusSettings {
public:
  // The nearest place from which the camera shows the rectangle; nothing when it does already.
  std::optional<Vector2> TryGetFocusWorldPosition(const Camera& camera, const Rect& worldRect) const;

private:
  Vector2 _paddingMin;  // Left and bottom.
  Vector2 _paddingMax;

  STORED_RECORD(_paddingMin, _paddingMax);
};

}  // namespace Tidewell
