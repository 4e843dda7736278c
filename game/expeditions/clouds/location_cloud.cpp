/*
 * Ties a block of fog cells to the scene object that draws it. Initialize makes the view from the
 * prefab of the cloud's kind, hangs it under the location's environment container and places it.
 * SetPosition may come before that or after: without a view the position is just kept, and
 * Initialize applies it.
 */
#include "game/expeditions/clouds/location_cloud.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/expeditions/clouds/clouds_config.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {

LocationCloud::LocationCloud(Ref<CloudItemInfo> cloudItemInfo, Weak<ITiledLocationLogic> locationLogicProvider)
    : _cloudItemInfo(std::move(cloudItemInfo)), _locationLogicProvider(std::move(locationLogicProvider)) {}

void LocationCloud::SetPosition(Vector2Int position) {
  _position = position;
  UpdatePosition();
}

void LocationCloud::AddTile(const Ref<ILocationTile>& tile) {
  // A linear search is enough for the few tiles a cloud meets, and it keeps the order of adding.
  if (std::ranges::find(_tiles, tile) == _tiles.end()) _tiles.push_back(tile);
}

Vector2Int LocationCloud::Dimensions() const {
  return _cloudItemInfo ? _cloudItemInfo->Dimensions() : Vector2Int{1, 1};
}

void LocationCloud::Initialize() {
  if (_view) return;
  if (!_cloudItemInfo) throw std::runtime_error("No cloud config!");
  const Ref<SceneObject>& prefab = _cloudItemInfo->ViewPrefab();
  _view = prefab ? prefab->Instantiate(nullptr, KeepWorldPose::Yes) : nullptr;
  // A failed view is logged and stays null, so a later Initialize tries again.
  if (!_view) {
    Log::Error("Invalid view for cloud '" + EnumName(_cloudItemInfo->GetCloudType()) + "'");
    return;
  }
  _view->SetName(prefab->Name());
  // The logic is held weakly: once it is gone, the view is neither parented nor moved.
  if (const Ref<ITiledLocationLogic> logic = _locationLogicProvider.Lock())
    if (const Ref<SceneObject> container = logic->EnvironmentContainer())
      _view->SetParent(container, KeepWorldPose::Yes);
  UpdatePosition();
}

void LocationCloud::UpdatePosition() {
  if (!_view) return;
  if (const Ref<ITiledLocationLogic> logic = _locationLogicProvider.Lock())
    _view->SetPosition(logic->GetWorldPosition(_position));
}

void LocationCloud::Release() {
  if (!_view) return;
  _view->Destroy();
  _view = nullptr;
  _tiles.clear();
}

}  // namespace Tidewell
