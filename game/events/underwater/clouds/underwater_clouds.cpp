/*
 * Covers the fogged tiles with cloud views and takes them away as the way opens. GenerateClouds
 * shuffles the fogged positions, fits the largest shape that is free at each, and enters the
 * clouds in a list by arrival and in two tables by position. UncoverTiles floods from a start
 * tile, uncovers what it reaches, releases the clouds there and covers the remaining fog again.
 * The tables get their span in the public GenerateClouds, so it has to come before UncoverTiles.
 */
#include "game/events/underwater/clouds/underwater_clouds.h"

#include <algorithm>
#include <array>
#include <exception>
#include <span>
#include <utility>

#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/location/tiles/clouds_messages.h"

namespace Tidewell {

REGISTER_STORED(UnderwaterCloudInfo);
REGISTER_STORED(UnderwaterCloudsConfig);

namespace {

// Y grows downwards: Down from (3, 4) is (3, 5).
constexpr Vector2Int Right{1, 0}, Left{-1, 0}, Down{0, 1}, Up{0, -1};
// Neighbours are always taken in this order.
constexpr Vector2Int Sides[] = {Right, Left, Down, Up};

}  // namespace

namespace {

// The cells of a shape, the centre first, without a list of their own.
struct ShapeCells {
  std::array<Vector2Int, 5> Cells;
  // Only the first Count entries of Cells belong to the shape; the array is sized for Big, the
  // largest.
  size_t Count;

  std::span<const Vector2Int> Span() const { return std::span(Cells).first(Count); }
};

// Only Big has its centre in the middle. For the others it is the top left cell: Middle at (2, 3)
// covers (2, 3), (3, 3), (2, 4) and (3, 4).
ShapeCells CellsOf(UnderwaterCloudType type, Vector2Int c) {
  switch (type) {
    case UnderwaterCloudType::Big:
      return {{c, c + Up, c + Left, c + Right, c + Down}, 5};
    case UnderwaterCloudType::Middle:
      return {{c, c + Right, c + Down, c + Right + Down}, 4};
    case UnderwaterCloudType::Horizontal:
      return {{c, c + Right}, 2};
    case UnderwaterCloudType::Vertical:
      return {{c, c + Down}, 2};
    case UnderwaterCloudType::Small:
      break;
  }
  return {{c}, 1};
}

// What a generation knows of each position of the rectangle of its candidates, a byte each.
enum PositionFlags : uint8_t { Candidate = 1, Used = 2, Taken = 4 };

}  // namespace

std::vector<Vector2Int> UnderwaterCloudCells(UnderwaterCloudType type, Vector2Int centre) {
  const ShapeCells cells = CellsOf(type, centre);
  return {cells.Span().begin(), cells.Span().end()};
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
    // Names the template when there is one that gave no view, and otherwise the shape that has no
    // template.
    Log::Error("[Cloud] Invalid view for cloud '" + (prefab ? prefab->Name() : EnumName(_type)) + "'");
    return;
  }
  _view->SetName(prefab->Name());
  // If the location logic is already gone, the view stays without parent and is not moved.
  if (const Ref<ITiledLocationLogic> logic = _logic.Lock()) {
    if (const Ref<SceneObject> container = logic->EnvironmentContainer())
      _view->SetParent(container, KeepWorldPose::Yes);
    // Set after the parent, at the centre cell even for shapes that reach right or down from it,
    // so the template itself has to extend over the other cells.
    _view->SetPosition(logic->GetWorldPosition(_center));
  }
}

void UnderwaterLocationCloudsModule::Cloud::Release() {
  if (_view) _view->Destroy();
  _view = nullptr;
  // Whoever needs the tiles must read them before Release.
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

// A Cloud does not destroy its view when it dies, so the views have to be released here.
UnderwaterLocationCloudsModule::~UnderwaterLocationCloudsModule() { ReleaseClouds(); }

void UnderwaterLocationCloudsModule::Release() {
  ReleaseClouds();
  _locationProvider = {};
  _tilesModule = nullptr;
  _underwaterCloudsConfig = nullptr;
}

void UnderwaterLocationCloudsModule::GenerateClouds() {
  // Comes before the check below, so the old clouds are gone even when there is no tiles module.
  ReleaseClouds();
  if (!_tilesModule) return Log::Error("[UnderwaterLocationCloudsModule] Missing tiles module!");
  // The tables span the map's tiles, so that entering a cloud writes in place.
  Vector2Int min{INT32_MAX, INT32_MAX}, max{INT32_MIN, INT32_MIN};
  std::vector<Ref<ILocationTile>> fogged;
  for (const auto& tile : _tilesModule->LocationTiles()) {
    const Vector2Int position = tile->Position();
    min = {std::min(min.X, position.X), std::min(min.Y, position.Y)};
    // The upper bound is exclusive: tiles at X 0 to 9 give min 0 and max 10.
    max = {std::max(max.X, position.X + 1), std::max(max.Y, position.Y + 1)};
    if (tile->InClouds()) fogged.push_back(tile);
  }
  // Without tiles min stays above max and the tables keep their span. With unchanged bounds no
  // Reset is needed, as ReleaseClouds has emptied the entries.
  if (min.X < max.X && (_cloudsByPosition.Min() != min || _cloudsByPosition.Max() != max)) {
    _cloudsByPosition.Reset(min, max);
    _cloudsByTile.Reset(min, max);
  }
  GenerateClouds(fogged, false);
}

Ref<ILocationTile> UnderwaterLocationCloudsModule::TileAt(Vector2Int position) const {
  return _tilesModule ? _tilesModule->GetTileByPosition(position) : nullptr;
}

// With searchFree, positions still under a cloud are left out; without it every given tile is a
// candidate.
void UnderwaterLocationCloudsModule::GenerateClouds(const std::vector<Ref<ILocationTile>>& tiles, bool searchFree) {
  // The candidates, once each, in the order given, with a byte of flags for each position of their rectangle.
  Vector2Int min{INT32_MAX, INT32_MAX}, max{INT32_MIN, INT32_MIN};
  for (const auto& tile : tiles) {
    const Vector2Int position = tile->Position();
    min = {std::min(min.X, position.X), std::min(min.Y, position.Y)};
    max = {std::max(max.X, position.X + 1), std::max(max.Y, position.Y + 1)};
  }
  CellTable<uint8_t> flags;
  flags.Reset(min, max);
  // A position outside the rectangle has no flags and answers false, so neighbours of edge cells
  // can be asked about freely.
  const auto has = [&flags](Vector2Int q, uint8_t flag) {
    const uint8_t* at = flags.Find(q);
    return at && (*at & flag) != 0;
  };
  std::vector<Vector2Int> order;
  order.reserve(tiles.size());
  for (const auto& tile : tiles) {
    const Vector2Int position = tile->Position();
    if (searchFree && CloudAt(position)) continue;
    uint8_t& at = *flags.Find(position);
    // Sets the flag and tests its former value in one step, so a position given twice enters the
    // order once.
    if (std::exchange(at, at | Candidate) & Candidate) continue;
    order.push_back(position);
  }
  // Each position draws its number afresh, as a sort by numbers kept until cleared would.
  _positionsSorter.Shuffle(order);

  // From the end of the shuffled list down to its first position, which gets a cloud of its own too when nothing
  // took it before: a position left without one would stay clear on screen.
  std::vector<Ref<Cloud>> made;
  const auto isFree = [&](Vector2Int q) { return has(q, Candidate) && !has(q, Used) && TileAt(q); };
  // Tests before it decrements, so the body sees size - 1 down to 0 and an empty list is skipped.
  for (size_t i = order.size(); i-- > 0;) {
    const Vector2Int p = order[i];
    // An earlier cloud already covers this position.
    if (has(p, Taken) || !TileAt(p)) continue;
    *flags.Find(p) |= Used;
    // Shapes are tried from five cells down to one. With candidates (0, 0), (1, 0) and (0, 1),
    // starting at (0, 0): Big fails for want of (-1, 0), Middle for want of (1, 1), and Horizontal
    // takes (0, 0) and (1, 0). (0, 1) then gets a Small.
    UnderwaterCloudType type = UnderwaterCloudType::Small;
    if (isFree(p + Right) && isFree(p + Left) && isFree(p + Up) && isFree(p + Down))
      type = UnderwaterCloudType::Big;
    else if (isFree(p + Down) && isFree(p + Right) && isFree(p + Right + Down))
      type = UnderwaterCloudType::Middle;
    else if (isFree(p + Right))
      type = UnderwaterCloudType::Horizontal;
    else if (isFree(p + Down))
      type = UnderwaterCloudType::Vertical;
    // A shape without a config entry still makes a cloud that holds its tiles; it just has no
    // view.
    auto cloud =
        New<Cloud>(_underwaterCloudsConfig ? _underwaterCloudsConfig->GetCloud(type) : nullptr, _locationProvider);
    cloud->SetType(type);
    cloud->SetCenter(p);
    // The shape's cells other than the centre were found free, within the rectangle.
    for (const Vector2Int cell : CellsOf(type, p).Span()) {
      *flags.Find(cell) |= Used | Taken;
      if (const auto tile = TileAt(cell)) cloud->AddTile(tile);
    }
    made.push_back(std::move(cloud));
  }

  try {
    for (const auto& cloud : made) {
      // Numbers start at 1 and run on over later generations, so they keep creation order.
      cloud->SetArrival(++_arrivals);
      _clouds.Add(cloud->Arrival(), cloud);
      for (const auto& tile : cloud->Tiles()) {
        _cloudsByPosition[tile->Position()] = cloud;
        _cloudsByTile[tile->Position()].push_back(cloud);
      }
      // Comes after the cloud is entered, so ReleaseClouds still finds it if making the view
      // throws.
      cloud->Initialize();
    }
  } catch (const std::exception& failure) {
    Log::Error(std::string("[UnderwaterLocationCloudsModule] Cloud instantiation failed!\n") + failure.what());
  }
}

// Returns the tiles whose surroundings may have changed, including those that were not uncovered
// themselves.
ILocationTile::Tiles UnderwaterLocationCloudsModule::UncoverTiles(const Ref<ILocationTile>& startTile) {
  TileSet updated, uncovered;
  if (startTile) UncoverTile(startTile, updated, uncovered);
  for (const auto& tile : uncovered) tile->Uncover();
  if (uncovered.empty()) return {updated.begin(), updated.end()};
  // Sent when the tiles are uncovered but their clouds are not yet released.
  Message::Clouds::UncoverTiles::Publish(std::vector<Ref<ILocationTile>>(uncovered.begin(), uncovered.end()));

  // A set, as one cloud may cover several uncovered tiles and must be released once.
  RefSet<Cloud> released;
  for (const auto& tile : uncovered)
    if (const CloudsOfTile* clouds = _cloudsByTile.Find(tile->Position()))
      for (const auto& cloud : *clouds) released.insert(cloud);
  for (const auto& cloud : released) {
    // Read before ReleaseCloud empties the list. When a Horizontal cloud over (4, 2) and (5, 2)
    // goes because (4, 2) was uncovered, this is how (5, 2) gets covered again.
    for (const auto& tile : cloud->Tiles()) updated.insert(tile);
    ReleaseCloud(cloud);
  }

  std::vector<Ref<ILocationTile>> stillFogged;
  for (const auto& tile : updated)
    if (tile->InClouds()) stillFogged.push_back(tile);
  // The list also holds fogged tiles whose clouds were not released; searchFree keeps those from
  // getting a second cloud.
  GenerateClouds(stillFogged, true);
  return {updated.begin(), updated.end()};
}

void UnderwaterLocationCloudsModule::UncoverTile(const Ref<ILocationTile>& tile, TileSet& updated,
                                                 TileSet& uncovered) const {
  // The opened region: a flood from the tile over opened tiles.
  TileSet region;
  // A start tile that is not opened leaves the region empty, and nothing is uncovered.
  if (tile->IsOpened()) region.insert(tile);
  // The set grows while it is walked. This relies on new tiles being added at its end and known
  // ones being ignored, so each tile is expanded once and the flood ends.
  for (size_t i = 0; i < region.size(); ++i) {
    // A copy, since the inserts below may move the set's storage.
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

// Notes the tile and its four neighbours as updated even when no fog is lifted, then decides
// whether the uncovering passes from parent to tile.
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
  // A parent without AutoUncover uncovers any fogged neighbour, one with it only neighbours that
  // have it too. From a plain opened tile followed by A and B with AutoUncover and then a plain C,
  // A and B are uncovered and C stays fogged.
  if (!parent->AutoUncover() || tile->AutoUncover()) UncoverTileInClouds(tile, updated, uncovered);
}

void UnderwaterLocationCloudsModule::UncoverTileInClouds(const Ref<ILocationTile>& tile, TileSet& updated,
                                                         TileSet& uncovered) const {
  // Ends the recursion with UncoverTileInPosition: the tile is entered in uncovered before its
  // sides are visited, so two neighbours with AutoUncover do not call each other forever.
  if (uncovered.contains(tile) || !tile->InClouds()) return;
  updated.insert(tile);
  uncovered.insert(tile);
  if (tile->AutoUncover())
    for (const Vector2Int side : Sides) UncoverTileInPosition(tile, tile->Position() + side, updated, uncovered);
}

void UnderwaterLocationCloudsModule::ReleaseClouds() {
  _clouds.ForEach([](const Ref<Cloud>& cloud) { cloud->Release(); });
  _clouds.Clear();
  // Only the entries are emptied; both tables keep their span for the next generation.
  std::ranges::fill(_cloudsByPosition.Values(), nullptr);
  for (auto& clouds : _cloudsByTile.Values()) clouds.clear();
}

void UnderwaterLocationCloudsModule::ReleaseCloud(const Ref<Cloud>& cloud) {
  // The argument may refer to an entry that is cleared below; this copy keeps the cloud alive to
  // the end.
  const Ref<Cloud> keep = cloud;
  _clouds.Remove(keep->Arrival());
  for (const auto& tile : keep->Tiles()) {
    const Vector2Int position = tile->Position();
    if (CloudsOfTile* clouds = _cloudsByTile.Find(position))
      clouds->erase(std::remove(clouds->begin(), clouds->end(), keep), clouds->end());
    // Another cloud entered later over the same position keeps its entry.
    if (Ref<Cloud>* covering = _cloudsByPosition.Find(position); covering && *covering == keep) *covering = nullptr;
  }
  // Last, because it empties the tile set that the loop walks.
  keep->Release();
}

Ref<UnderwaterLocationCloudsModule::Cloud> UnderwaterLocationCloudsModule::CloudAt(Vector2Int position) const {
  // A position outside the table gives null, the same as one without a cloud.
  const Ref<Cloud>* covering = _cloudsByPosition.Find(position);
  return covering ? *covering : nullptr;
}

}  // namespace Tidewell
