/*
 * Estimates a size for a placeholder from the ground around it. The constructor indexes the
 * placeholders by cell, and SizeOf walks from a placeholder's cell towards larger coordinates,
 * asking the grid for free grass and the index for neighbours. No result is kept, so an answer
 * follows the grid's masks at the time of the call.
 */
#include "game/location_items/provider/placeholder_sizer.h"

#include <algorithm>

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/location/grid/location_grid.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

PlaceholderSizer::PlaceholderSizer(Ref<ILocationGrid> grid, const std::vector<Ref<IDummyLocationItem>>& placeholders)
    : _grid(std::move(grid)) {
  for (const auto& placeholder : placeholders) {
    const Vector2Int cell = placeholder->Model()->AxialPosition();
    // emplace leaves an existing entry alone, so the first placeholder on a cell keeps it.
    if (!_byCell.emplace(cell, placeholder).second)
      Log::Error(Format("Try add duplicated dummy item to position: ({}, {})", cell.X, cell.Y));
  }
}

int PlaceholderSizer::SizeOf(const Ref<IDummyLocationItem>& placeholder) const {
  constexpr int largest = DummyLocationItemConfig::MAX_SIZE;
  const Vector2Int corner = placeholder->Model()->AxialPosition();
  int rows = 0;
  while (rows < largest && IsFree(corner + Vector2Int{0, rows}) && !HasOther(corner + Vector2Int{0, rows}, placeholder))
    ++rows;
  // Row 0 is scanned even if the count stopped at once, so a free corner indexed for another
  // placeholder still yields 1.
  rows = std::max(rows, 1);

  int columns = largest;
  for (int row = 0; row < rows; ++row) {
    int free = 0;
    while (free < largest && IsFree(corner + Vector2Int{free, row})) ++free;
    if (!HasOther(corner + Vector2Int{free, row}, placeholder)) columns = std::min(columns, free);
  }
  // Runs of 4, 2 and 3 over three rows, with no neighbours about, give 2.
  return std::min(rows, columns);
}

bool PlaceholderSizer::IsFree(Vector2Int cell) const {
  return _grid && _grid->HasCellMask(cell, TownLocationCellMask::Grass) &&
         !_grid->HasCellMask(cell, TownLocationCellMask::LocationItem);
}

bool PlaceholderSizer::HasOther(Vector2Int cell, const Ref<IDummyLocationItem>& placeholder) const {
  const auto found = _byCell.find(cell);
  return found != _byCell.end() && found->second != placeholder;
}

}  // namespace Tidewell
