#include "game/location_items/placement/place_commands.h"

#include "game/location_items/commands/create_item_commands.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/selection/select_item_commands.h"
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

// On the main thread, where the grid changes: even a search that finds nothing is only some ten thousand look-ups.
Task<Vector2Int> FindOptimalLocationPositionCommand::Execute() const {
  const Ref<ILocationGrid> grid = Placement::Grid();
  const auto fits = [&](Vector2Int cell) { return Placement::Fits(grid, cell, Dimensions); };
  std::optional<Vector2Int> found;
  for (int radius = 0; radius < MaximalRange && !found; ++radius) found = FindOnRing(StartPosition, radius, fits);
  return Task<Vector2Int>::FromResult(found.value_or(StartPosition));
}

}  // namespace Tidewell
