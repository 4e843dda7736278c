/*
 * Reads the scene root and the cell's world position once, at construction, so a location must
 * exist by then and later changes are not followed.
 */
#include "game/location_items/pivots/location_pivot.h"

#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/location_utility.h"

namespace Tidewell {

LocationPivot::LocationPivot(Vector2Int axialPosition) {
  const auto location = LocationUtility::Service()->Location();
  _rootGameObject = location->RootGameObject();
  _worldPosition = location->DefaultGrid()->GetWorldPosition(axialPosition);
}

}  // namespace Tidewell
