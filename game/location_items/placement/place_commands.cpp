#include "game/location_items/placement/place_commands.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/location/grid/location_grid.h"
#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/views/base_view.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {
namespace {

// Traces a quarter of the ring, and mirrors each of its cells into the other three.
template <class Test>
std::optional<Vector2Int> FindOnRing(Vector2Int center, int radius, const Test& fits) {
  for (int x = 0, y = radius, error = 2 - 2 * radius; y >= 0;) {
    for (const Vector2Int offset : {Vector2Int{x, y}, {x, -y}, {-x, -y}, {-x, y}})
      if (fits(center + offset)) return center + offset;
    if (error < 0) {
      error += 2 * ++x + 1;
    } else if (error > 0) {
      error -= 2 * --y + 1;
    } else {
      error += 2 * (++x - y--);
    }
  }
  return std::nullopt;
}

}  // namespace

// A ring of one cell round the footprint, on which no item of another kind stands or is drawn: a new building is not
// offered squeezed in against others or hidden behind a tall one, while fields still join their row. What an item's
// picture covers is its tap outline.
bool FindOptimalLocationPositionCommand::HasRoomAround(const ILocationGrid& grid, Vector2Int cell) const {
  const Ref<ILocationItemsProvider> items = LocationItemsUtility::Provider();
  const auto isOther = [&](const Ref<ILocationItem>& item) { return item && item->Uid() != RoomFor; };
  const auto isDrawnOver = [&](Vector2Int around) {
    for (const auto& collider : Physics2D::OverlapPoint(grid.GetWorldPosition(around).XY()))
      if (const auto view = collider->Owner()->GetComponentInParent<BaseView>())
        if (isOther(items->TryGetLocationItem(view->ItemId()))) return true;
    return false;
  };
  const auto isFree = [&](Vector2Int around) {
    if (grid.HasCellMask(around, TownLocationCellMask::LocationItem) &&
        std::ranges::any_of(items->GetLocationItemsByPosition(around), isOther))
      return false;
    return !isDrawnOver(around);
  };
  return std::ranges::all_of(FootprintCells(cell - Vector2Int{1, 1}, Dimensions + Vector2Int{2, 2}), isFree);
}

Task<> PlaceLocationItemCommand::Execute(this PlaceLocationItemCommand self) {
  Ref<ILocationItemModel> model;
  if (self.Item) {
    co_await MoveLocationItemCommand{self.Context, self.Item, self.AxialPosition, true}.Execute();
    model = self.Item->Model();
  } else {
    model =
        co_await CreateLocationItemCommand{
            .Context = self.Context, .Config = self.Config, .AxialPosition = self.AxialPosition}
            .Execute();
  }
  if (self.SelectLocationItem) SelectLocationItemCommand{.ItemId = model->ItemId(), .Select = true}.Execute().Forget();
}

// On the main thread, where the grid changes: even a search that finds nothing is only some ten thousand look-ups, or
// with room round the footprint, a few times that.
Task<Vector2Int> FindOptimalLocationPositionCommand::Execute() const {
  const Ref<ILocationGrid> grid = Placement::Grid();
  const auto fits = [&](Vector2Int cell) {
    return Placement::Fits(grid, cell, Dimensions) && (RoomFor.empty() || HasRoomAround(*grid, cell));
  };
  std::optional<Vector2Int> found;
  for (int radius = 0; radius < MaximalRange && !found; ++radius) found = FindOnRing(StartPosition, radius, fits);
  return Task<Vector2Int>::FromResult(found.value_or(StartPosition));
}

}  // namespace Tidewell
