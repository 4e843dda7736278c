#pragma once

#include "base/math/vector.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// The cells of its rectangle that an item leaves free, as offsets from its own.
class ExcludeDimensionTrait final : public ITrait {
public:
  const std::vector<Vector2Int>& ExcludeCells() const { return _excludeCells; }

private:
  std::vector<Vector2Int> _excludeCells;

  STORED(ExcludeDimensionTrait, Object, _excludeCells);
};

}  // namespace Tidewell
