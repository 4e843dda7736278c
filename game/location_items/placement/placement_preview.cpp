/*
 * Holds the geometry and visuals that the ways of placing an item share: whether a footprint may
 * stand on a cell, what area it covers, where its arrows go, and how its preview, drop effect and
 * refusal text are made. The functions keep no state and work from the grid passed in. A footprint
 * starts at its cell and grows towards higher X and Y.
 */
#include "game/location_items/placement/placement_preview.h"

#include <optional>

#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/views/base_view.h"
#include "game/location_items/views/composite_renderer_controller.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

Ref<ILocationGrid> Placement::Grid() { return LocationUtility::Service()->GetLocationGrid(LocationGridType::Default); }

Rect Placement::FootprintRect(const ILocationGrid& grid, Vector2Int cell, Vector2Int dimensions) {
  const Vector2 origin = grid.GetWorldPosition(cell).XY();
  // Half a step along each grid axis, measured in the world, so the result holds for a slanted
  // grid as well as a straight one.
  const Vector2 across = (grid.GetWorldPosition(cell + Vector2Int{1, 0}).XY() - origin) / 2;
  const Vector2 along = (grid.GetWorldPosition(cell + Vector2Int{0, 1}).XY() - origin) / 2;
  // The last cell is inclusive: cell (5, 5) with dimensions 2 by 3 ends at (6, 7), not (7, 8).
  const Vector2Int last = cell + dimensions - Vector2Int{1, 1};
  std::optional<Rect> rect;
  // On an evenly spaced grid the extremes lie at the corner cells, so four cells with four points
  // each are enough for a footprint of any size.
  for (const Vector2Int corner : {cell, Vector2Int{last.X, cell.Y}, Vector2Int{cell.X, last.Y}, last}) {
    const Vector2 center = grid.GetWorldPosition(corner).XY();
    for (const Vector2 point :
         {center - across - along, center + across - along, center - across + along, center + across + along}) {
      const Rect dot{point.X, point.Y, 0, 0};
      rect = rect ? rect->Union(dot) : dot;
    }
  }
  return *rect;
}

bool Placement::Fits(const Ref<ILocationGrid>& grid, Vector2Int cell, Vector2Int dimensions) {
  // The grid and the size are tested first, so the mask queries run with a real grid and at least
  // one cell. Then each cell must be grass, and a single taken or blocked cell is enough to
  // refuse.
  return grid && dimensions.X > 0 && dimensions.Y > 0 &&
         grid->HasCellMasks(cell, dimensions, TownLocationCellMask::Grass).All &&
         !grid->HasCellMasks(cell, dimensions, TownLocationCellMask::LocationItem | TownLocationCellMask::Blocked).Any;
}

std::array<Vector3, 4> Placement::ArrowPositions(const ILocationGrid& grid, Vector2Int cell, Vector2Int dimensions) {
  const auto at = [&](int columns, int rows) { return grid.GetWorldPosition(cell + Vector2Int{columns, rows}); };
  // Half the way from the first cell to the last, which centres an arrow on its side. With 3
  // columns that is one column, so the arrow stands beside the middle one; with 1 column it is
  // zero.
  const Vector3 halfWidth = (at(dimensions.X - 1, 0) - at(0, 0)) / 2;
  const Vector3 halfHeight = (at(0, dimensions.Y - 1) - at(0, 0)) / 2;
  return {at(0, -1) + halfWidth, at(dimensions.X, 0) + halfHeight, at(0, dimensions.Y) + halfWidth,
          at(-1, 0) + halfHeight};
}

Ref<SceneObject> Placement::CreatePreview(const Ref<SceneObject>& look, const Ref<SceneObject>& parent) {
  const auto view = look->GetComponent<BaseView>();
  // A view may have no preview of its own, and then the whole look is copied.
  const Ref<SceneObject> original = view && view->Preview() ? view->Preview() : look;

  // The holder is what gets moved, so that the art keeps its own offset.
  const Ref<SceneObject> preview = SceneObject::Create("Preview", parent);
  const Ref<SceneObject> copy = original->Instantiate(preview);
  // The template may be inactive, and its copy would be too.
  copy->SetActive(true);
  CopySkeletonSettings(original, copy);
  for (const auto& collider : copy->GetComponentsInChildren<Collider2D>()) collider->SetEnabled(false);
  preview->AddComponent<CompositeRendererController>();
  return preview;
}

void Placement::PlayDropEffect(const Ref<SceneObject>& effect, const ILocationGrid& grid, Vector2Int cell,
                               Vector2Int dimensions) {
  if (Alive(effect))
    effect->Instantiate()->SetPosition((grid.GetWorldPosition(cell) + grid.GetWorldPosition(cell + dimensions)) / 2);
}

void Placement::ShowRefusal(const std::string& localizationKey, Vector3 worldPosition) {
  const Ref<SceneObject> location = LocationUtility::Service()->Location()->Owner();
  ShowFlyingTextCommand(location, worldPosition, localizationKey, false).Execute().Forget();
}

}  // namespace Tidewell
