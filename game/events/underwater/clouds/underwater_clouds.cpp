#include "game/events/underwater/clouds/underwater_clouds.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/location/tiles/clouds_messages.h"

namespace Tidewell {

REGISTER_STORED(UnderwaterCloudInfo);
REGISTER_STORED(UnderwaterCloudsConfig);

namespace {

constexpr Vector2Int Right{1, 0}, Left{-1, 0}, Down{0, 1}, Up{0, -1};
// Neighbours are always taken in this order.
constexpr Vector2Int Sides[] = {Right, Left, Down, Up};

}  // namespace

std::vector<Vector2Int> UnderwaterCloudCells(UnderwaterCloudType type, Vector2Int c) {
  switch (type) {
    case UnderwaterCloudType::Big:
      return {c, c + Up, c + Left, c + Right, c + Down};
    case UnderwaterCloudType::Middle:
      return {c, c + Right, c + Down, c + Right + Down};
    case UnderwaterCloudType::Horizontal:
      return {c, c + Right};
    case UnderwaterCloudType::Vertical:
      return {c, c + Down};
    case UnderwaterCloudType::Small:
      break;
  }
  return {c};
}

Ref<UnderwaterCloudInfo> UnderwaterCloudsConfig::GetCloud(UnderwaterCloudType type) const {
  for (const auto& cloud : _clouds)
    if (cloud && cloud->CloudType() == type) return cloud;
  return nullptr;
}

void UnderwaterLocationCloudsModule::Cloud::Initialize() {
  if (_view) return;
  const Ref<SceneObject> prefab = _info ? _info->ViewPrefab() : nullptr;
  _view = prefab ? prefab->Instantiate(nullptr, KeepWorldPose::Yes) : nullptr;
  if (!_view) {
    Log::Error("[Cloud] Invalid view for cloud '" + (prefab ? prefab->Name() : EnumName(_type)) + "'");
    return;
  }
  _view->SetName(prefab->Name());
  if (const Ref<ITiledLocationLogic> logic = _logic.Lock()) {
    if (const Ref<SceneObject> container = logic->EnvironmentContainer())
      _view->SetParent(container, KeepWorldPose::Yes);
    _view->SetPosition(logic->GetWorldPosition(_center));
  }
}

void UnderwaterLocationCloudsModule::Cloud::Release() {
  if (_view) _view->Destroy();
  _view = nullptr;
  _tiles.clear();
}

UnderwaterLocationCloudsModule::UnderwaterLocationCloudsModule(const Ref<ITiledLocationLogic>& locationProvider,
                                                               Ref<IUnderwaterCloudsConfig> config)
    : _locationProvider(locationProvider),
      _tilesModule(locationProvider ? locationProvider->LocationTilesModule() : nullptr),
      _underwaterCloudsConfig(std::move(config)) {}

UnderwaterLocationCloudsModule::UnderwaterLocationCloudsModule(const Ref<ITiledLocationLogic>& locationProvider,
                                                               Ref<IUnderwaterCloudsConfig> config, uint64_t seed)
    : _locationProvider(locationProvider),
      _tilesModule(locationProvider ? locationProvider->LocationTilesModule() : nullptr),
      _underwaterCloudsConfig(std::move(config)),
      _positionsSorter(seed) {}

UnderwaterLocationCloudsModule::~UnderwaterLocationCloudsModule() { ReleaseClouds(); }

void UnderwaterLocationCloudsModule::Release() {
  ReleaseClouds();
  _locationProvider = {};
  _tilesModule = nullptr;
  _underwaterCloudsConfig = nullptr;
}

void UnderwaterLocationCloudsModule::GenerateClouds() {
  ReleaseClouds();
  if (!_tilesModule) return Log::Error("[UnderwaterLocationCloudsModule] Missing tiles module!");
  std::vector<Ref<ILocationTile>> fogged;
  for (const auto& tile : _tilesModule->LocationTiles())
    if (tile->InClouds()) fogged.push_back(tile);
  GenerateClouds(fogged, false);
}

Ref<ILocationTile> UnderwaterLocationCloudsModule::TileAt(Vector2Int position) const {
  return _tilesModule ? _tilesModule->GetTileByPosition(position) : nullptr;
}

void UnderwaterLocationCloudsModule::GenerateClouds(const std::vector<Ref<ILocationTile>>& tiles, bool searchFree) {
  // The candidates, once each, in the order given.
  std::unordered_set<Vector2Int, CellHash> candidates;
  std::vector<Vector2Int> order;
  for (const auto& tile : tiles) {
    const Vector2Int position = tile->Position();
    if (searchFree && _cloudsByPosition.contains(position)) continue;
    if (candidates.insert(position).second) order.push_back(position);
  }
  _positionsSorter.Sort(order);
  _positionsSorter.Clear();

  // From the end of the shuffled list down to its first position, which gets a cloud of its own too when nothing
  // took it before: a position left without one would stay clear on screen.
  std::unordered_set<Vector2Int, CellHash> used;
  std::unordered_map<Vector2Int, Ref<Cloud>, CellHash> taken;
  std::vector<Ref<Cloud>> made;
  const auto isFree = [&](Vector2Int q) { return TileAt(q) && !used.contains(q) && candidates.contains(q); };
  for (size_t i = order.size(); i-- > 0;) {
    const Vector2Int p = order[i];
    if (taken.contains(p) || !TileAt(p)) continue;
    used.insert(p);
    UnderwaterCloudType type = UnderwaterCloudType::Small;
    if (isFree(p + Right) && isFree(p + Left) && isFree(p + Up) && isFree(p + Down))
      type = UnderwaterCloudType::Big;
    else if (isFree(p + Down) && isFree(p + Right) && isFree(p + Right + Down))
      type = UnderwaterCloudType::Middle;
    else if (isFree(p + Right))
      type = UnderwaterCloudType::Horizontal;
    else if (isFree(p + Down))
      type = UnderwaterCloudType::Vertical;
    auto cloud =
        New<Cloud>(_underwaterCloudsConfig ? _underwaterCloudsConfig->GetCloud(type) : nullptr, _locationProvider);
    cloud->SetType(type);
    cloud->SetCenter(p);
    for (const Vector2Int cell : UnderwaterCloudCells(type, p)) {
      used.insert(cell);
      taken[cell] = cloud;
      if (const auto tile = TileAt(cell)) cloud->AddTile(tile);
    }
    made.push_back(std::move(cloud));
  }

  try {
    for (const auto& cloud : made) {
      cloud->SetArrival(++_arrivals);
      _clouds.Add(cloud->Arrival(), cloud);
      for (const auto& tile : cloud->Tiles()) {
        _cloudsByPosition[tile->Position()] = cloud;
        _cloudsByTile[tile].push_back(cloud);
      }
      cloud->Initialize();
    }
  } catch (const std::exception& failure) {
    Log::Error(std::string("[UnderwaterLocationCloudsModule] Cloud instantiation failed!\n") + failure.what());
  }
}

ILocationTile::Tiles UnderwaterLocationCloudsModule::UncoverTiles(const Ref<ILocationTile>& startTile) {
  TileSet updated, uncovered;
  if (startTile) UncoverTile(startTile, updated, uncovered);
  for (const auto& tile : uncovered) tile->Uncover();
  if (uncovered.empty()) return {updated.begin(), updated.end()};
  Message::Clouds::UncoverTiles::Publish(std::vector<Ref<ILocationTile>>(uncovered.begin(), uncovered.end()));

  RefSet<Cloud> released;
  for (const auto& tile : uncovered)
    if (const auto found = _cloudsByTile.find(tile); found != _cloudsByTile.end())
      for (const auto& cloud : found->second) released.insert(cloud);
  for (const auto& cloud : released) {
    for (const auto& tile : cloud->Tiles()) updated.insert(tile);
    ReleaseCloud(cloud);
  }

  std::vector<Ref<ILocationTile>> stillFogged;
  for (const auto& tile : updated)
    if (tile->InClouds()) stillFogged.push_back(tile);
  GenerateClouds(stillFogged, true);
  return {updated.begin(), updated.end()};
}

void UnderwaterLocationCloudsModule::UncoverTile(const Ref<ILocationTile>& tile, TileSet& updated,
                                                 TileSet& uncovered) const {
  // The opened region: a flood from the tile over opened tiles.
  TileSet region;
  if (tile->IsOpened()) region.insert(tile);
  for (size_t i = 0; i < region.size(); ++i) {
    const Ref<ILocationTile> at = *(region.begin() + static_cast<std::ptrdiff_t>(i));
    for (const Vector2Int side : Sides)
      if (const auto next = TileAt(at->Position() + side); next && next->IsOpened()) region.insert(next);
  }
  for (size_t i = 0; i < region.size(); ++i) {
    const Ref<ILocationTile> opened = *(region.begin() + static_cast<std::ptrdiff_t>(i));
    updated.insert(opened);
    if (opened->InClouds()) uncovered.insert(opened);
    for (const Vector2Int side : Sides) UncoverTileInPosition(opened, opened->Position() + side, updated, uncovered);
  }
}

void UnderwaterLocationCloudsModule::UncoverTileInPosition(const Ref<ILocationTile>& parent, Vector2Int position,
                                                           TileSet& updated, TileSet& uncovered) const {
  const Ref<ILocationTile> tile = TileAt(position);
  if (!tile) return;
  updated.insert(tile);
  for (const Vector2Int side : Sides)
    if (const auto around = TileAt(position + side)) updated.insert(around);
  if (tile->AutoUncoverIfAlone()) {
    uncovered.insert(tile);
    for (const Vector2Int side : Sides)
      if (const auto around = TileAt(position + side); around && around->AutoUncoverIfAlone()) uncovered.insert(around);
  }
  if (!parent->AutoUncover() || tile->AutoUncover()) UncoverTileInClouds(tile, updated, uncovered);
}

void UnderwaterLocationCloudsModule::UncoverTileInClouds(const Ref<ILocationTile>& tile, TileSet& updated,
                                                         TileSet& uncovered) const {
  if (uncovered.contains(tile) || !tile->InClouds()) return;
  updated.insert(tile);
  uncovered.insert(tile);
  if (tile->AutoUncover())
    for (const Vector2Int side : Sides) UncoverTileInPosition(tile, tile->Position() + side, updated, uncovered);
}

void UnderwaterLocationCloudsModule::ReleaseClouds() {
  _clouds.ForEach([](const Ref<Cloud>& cloud) { cloud->Release(); });
  _clouds.Clear();
  _cloudsByPosition.clear();
  _cloudsByTile.clear();
}

void UnderwaterLocationCloudsModule::ReleaseCloud(const Ref<Cloud>& cloud) {
  const Ref<Cloud> keep = cloud;
  _clouds.Remove(keep->Arrival());
  for (const auto& tile : keep->Tiles()) {
    if (const auto found = _cloudsByTile.find(tile); found != _cloudsByTile.end()) std::erase(found->second, keep);
    if (const auto found = _cloudsByPosition.find(tile->Position());
        found != _cloudsByPosition.end() && found->second == keep)
      _cloudsByPosition.erase(found);
  }
  keep->Release();
}

Ref<UnderwaterLocationCloudsModule::Cloud> UnderwaterLocationCloudsModule::CloudAt(Vector2Int position) const {
  const auto found = _cloudsByPosition.find(position);
  return found == _cloudsByPosition.end() ? nullptr : found->second;
}

}  // namespace Tidewell
