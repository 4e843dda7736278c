/*
 * Sets up and tears down a location's scene, and answers where things in it are. Initializing
 * gathers the grids below the owner, hangs the items container under the default one and then
 * starts the effects; releasing runs the other way round. The town's location also holds the
 * camera's positions over a rectangle of cells of that same default grid.
 */
#include "game/location/grid/location.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/world/grid.h"
#include "game/core/math/vector_utility.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/settings/scroll_settings.h"
#include "game/location/grid/location_grid.h"

namespace Tidewell {

REGISTER_STORED(ILocation);
REGISTER_STORED(TownLocation);

void ILocation::Initialize() {
  // The grids come first: DefaultGrid() searches this list, and the container below needs its
  // answer to find a parent.
  _locationGrids = Owner()->GetComponentsInChildren<ILocationGrid>();
  for (const auto& grid : _locationGrids) grid->Initialize();

  constexpr float itemsDepth = -0.1f;
  _locationItemsContainer = SceneObject::Create("LocationItems", DefaultGrid() ? DefaultGrid()->Owner() : Owner());
  _locationItemsContainer->SetLocalPosition({0, 0, itemsDepth});
  OnInitialize();
}

void ILocation::Release() {
  // Effects end while the container and the grids still exist. Each member is emptied as it is
  // handed over, so a second call finds nothing left to destroy or release.
  OnRelease();
  if (_locationItemsContainer) std::exchange(_locationItemsContainer, nullptr)->Destroy();
  for (const auto& grid : std::exchange(_locationGrids, {})) grid->Release();
}

// The stored bounds are relative to the location, so they move with it.
Rect ILocation::WorldBounds() const { return Rect::Around(WorldPosition().XY() + _bounds.Center(), _bounds.Size()); }

Vector2Int ILocation::AxialFocusPosition() const {
  const Vector3 center = Session::Service::Get<ICameraService>()->GetWorldCenter();
  // Without a default grid the answer is cell (0, 0), which can't be told from a real one.
  return DefaultGrid() ? DefaultGrid()->GetAxialPosition(center) : Vector2Int{};
}

Ref<ILocationGrid> ILocation::GetLocationGrid(LocationGridType type) const {
  for (const auto& grid : _locationGrids)
    if (grid->GetLocationGridType() == type) return grid;
  return nullptr;
}

Ref<ILocationGrid> ILocation::DefaultGrid() const { return GetLocationGrid(LocationGridType::Default); }

Vector3 ILocation::WorldPosition() const { return Owner()->Position(); }

void ILocation::OnInitialize() {
  for (const auto& effect : Owner()->GetComponentsInChildren<ILocationEffect>()) effect->Initialize();
}

void ILocation::OnRelease() {
  for (const auto& effect : Owner()->GetComponentsInChildren<ILocationEffect>()) effect->Release();
}

// Where a fling or a drag ends is held by the rectangle first, and then, closer, by the shore.
ICameraLogic::Positions TownLocation::ClampPosition(const ScrollSettings& scrollSettings, Vector3 currentPosition,
                                                    Vector3 targetPosition) {
  return {OverViewCells(scrollSettings.ClampPosition(currentPosition, true)),
          OverViewCells(scrollSettings.ClampPosition(targetPosition, false))};
}

Vector3 TownLocation::OverViewCells(Vector3 position) const {
  const Ref<ILocationGrid> grid = DefaultGrid();
  if (!grid || !grid->GetGrid()) return position;
  const Grid& cells = *grid->GetGrid();
  // The limit is kept in fractional cells, not world units, so that it follows the grid's own
  // axes.
  const Vector2 cell = cells.LocalToCell(cells.Owner()->InverseTransformPoint(position).XY());
  const Vector2 held = GetClamped(cell, _viewCells);
  // A position already inside is returned untouched, without rounding errors from the trip through
  // cell space.
  if (held == cell) return position;
  const Vector3 world = cells.Owner()->TransformPoint(cells.CellToLocal(held));
  return {world.X, world.Y, position.Z};
}

}  // namespace Tidewell
