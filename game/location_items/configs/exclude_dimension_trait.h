#pragma once

#include "base/math/vector.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// The cells of its rectangle that an item leaves free, as offsets from its own.
class IExcludeDimensionTrait : public virtual ITrait {
public:
  virtual const std::vector<Vector2Int>& ExcludeCells() const = 0;
};

class ExcludeDimensionTrait final : public IExcludeDimensionTrait {
public:
  const std::vector<Vector2Int>& ExcludeCells() const override { return _excludeCells; }

private:
  std::vector<Vector2Int> _excludeCells;

  STORED(ExcludeDimensionTrait, Object, _excludeCells);
};

}  // namespace Tidewell
