#include "game/location/grid/location.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/location/camera/camera_service.h"
#include "game/location/grid/location_grid.h"

namespace Tidewell {

REGISTER_STORED(ILocation);
REGISTER_STORED(TownLocation);

void ILocation::Initialize() {
  _locationGrids = Owner()->GetComponentsInChildren<ILocationGrid>();
  for (const auto& grid : _locationGrids) grid->Initialize();

  constexpr float itemsDepth = -0.1f;
  _locationItemsContainer = SceneObject::Create("LocationItems", DefaultGrid() ? DefaultGrid()->Owner() : Owner());
  _locationItemsContainer->SetLocalPosition({0, 0, itemsDepth});
  OnInitialize();
}

void ILocation::Release() {
  OnRelease();
  if (_locationItemsContainer) std::exchange(_locationItemsContainer, nullptr)->Destroy();
  for (const auto& grid : std::exchange(_locationGrids, {})) grid->Release();
}

Rect ILocation::WorldBounds() const { return Rect::Around(WorldPosition().XY() + _bounds.Center(), _bounds.Size()); }

Vector2Int ILocation::AxialFocusPosition() const {
  const Vector3 center = Session::Service::Get<ICameraService>()->GetWorldCenter();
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

}  // namespace Tidewell
