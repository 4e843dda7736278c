#pragma once

#include "base/math/vector.h"
#include "base/stored/stored.h"

namespace Tidewell {

// The cells that an item covers, and where its view stands on them.
class VisualSettings {
public:
  Vector2Int Dimensions() const { return _dimensions; }
  Vector3Int VisualOffset() const { return _visualOffset; }

private:
  Vector2Int _dimensions{1, 1};
  Vector3Int _visualOffset;

  STORED_RECORD(_dimensions, _visualOffset);
};

}  // namespace Tidewell
