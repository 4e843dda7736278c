/*
 * Answers questions about the current location from the services, the grid and the profile. The
 * coroutine commands take themselves by value, so the task holds its own copy and a temporary
 * command may be gone before the task ends. The search for a free cell filters the grid's cells
 * first and then picks one at random.
 */
#include "game/location/commands/location_queries.h"

#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {

Task<Ref<TokenConsumableConfig>> GetLocationCompleteTokenCommand::Execute() const {
  return Global::Config::Consumable::LoadTokenConfig();
}

Task<std::string> GetLocationUserIdCommand::Execute(this GetLocationUserIdCommand) {
  co_return LocationItemsUtility::Provider()->UserId();
}

std::optional<Vector2Int> GetRandomFreePositionCommand::GetRandomFreePosition(const ILocation& location,
                                                                              TownLocationCellMask cellMask,
                                                                              bool inTheClear) {
  const Ref<ILocationGrid> grid = location.DefaultGrid();
  std::vector<Vector2Int> cells = grid->GetAxialPositions(cellMask);
  const auto occupied = [&grid](Vector2Int cell) {
    return grid->HasCellMask(cell, TownLocationCellMask::LocationItem);
  };
  // Done before the look at the neighbours, so that both the clear cells and the fallback below
  // are free ones.
  std::erase_if(cells, occupied);
  if (inTheClear)
    for (int depth = 4; depth > 0; --depth)
      if (const auto clear = InTheClear(cells, occupied, depth); !clear.empty()) return GetRandomItem(clear);
  return cells.empty() ? std::nullopt : std::optional(GetRandomItem(cells));
}

std::vector<Vector2Int> GetRandomFreePositionCommand::InTheClear(const std::vector<Vector2Int>& cells,
                                                                 const std::function<bool(Vector2Int)>& occupied,
                                                                 int depth) {
  std::vector<Vector2Int> clear;
  for (const Vector2Int cell : cells) {
    bool hidden = false;
    // Covers a whole square and leaves out the cell itself: for cell (3, 3) and depth 2 it asks
    // about the 8 other cells up to (5, 5). These need not be in `cells`, so an item outside the
    // wanted mask still hides what is behind it.
    for (int dx = 0; dx <= depth && !hidden; ++dx)
      for (int dy = 0; dy <= depth && !hidden; ++dy)
        hidden = (dx != 0 || dy != 0) && occupied({cell.X + dx, cell.Y + dy});
    if (!hidden) clear.push_back(cell);
  }
  return clear;
}

Task<std::optional<Vector2Int>> GetRandomFreePositionCommand::Execute(this GetRandomFreePositionCommand self) {
  co_return GetRandomFreePosition(*LocationUtility::Service()->Location(), self.CellMask, self.InView);
}

Task<bool> HasItemOnSelfLocationCommand::Execute(this HasItemOnSelfLocationCommand self) {
  // The first match ends the search; with no items the answer is false.
  co_return std::ranges::any_of(
      ProfileServiceUtility::GetModel<ILocationItemsModel>()->LocationItemInfos(),
      [&](const Ref<ILocationItemInfo>& info) { return info->MigratedUid() == self.ItemUid; });
}

}  // namespace Tidewell
