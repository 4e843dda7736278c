#pragma once

#include <optional>

#include "base/math/rect.h"
#include "base/stored/stored.h"

namespace Tidewell {

class Camera;

// The margins of the view that a focused rectangle keeps clear of, in units of the world.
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
