#pragma once

#include "base/math/vector.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// Shifts, by whole cells, the footprint that the camera centres on for an item.
class ICameraFocusTrait : public virtual ITrait {
public:
  virtual Vector2Int FocusOffset() const = 0;
};

class CameraFocusTrait final : public ICameraFocusTrait {
public:
  Vector2Int FocusOffset() const override { return _focusOffset; }

private:
  Vector2Int _focusOffset;

  STORED(CameraFocusTrait, Object, _focusOffset);
};

}  // namespace Tidewell
