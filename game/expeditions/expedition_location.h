#pragma once

#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"

namespace Tidewell {

// The scene of an expedition map. The camera's focus is where the explorer stands.
class ExpeditionLocation final : public ILocation {
public:
  Vector2Int AxialFocusPosition() const override;

private:
  STORED(ExpeditionLocation, ILocation);
};

// One of the two grids of an expedition map: the cells, or the tiles over them.
class ExpeditionLocationGrid final : public ILocationGrid {
  STORED(ExpeditionLocationGrid, ILocationGrid);
};

}  // namespace Tidewell
