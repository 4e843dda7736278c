/*
 * Keeps a tiled location's coarse tiles, its finer cells and the items on them in step. Initialize
 * sizes a cell rectangle from the map tiles, fills a walkability word and a tile reference per
 * cell, links the tiles to their neighbours and then listens for item messages. Those messages
 * lead to the add, update and remove methods, which work out the cells under an item, tell the
 * tiles, change the cell bits and record the result per item. The queries read that shared state,
 * and most of them answer null or false before Initialize and after Release.
 */
#include "game/location/tiles/location_tiles_module.h"

#include <algorithm>
#include <cmath>
#include <ranges>
#include <stdexcept>

#include "engine/world/grid.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {
namespace {

constexpr char NotInitialized[] = "The tiles module has not yet been initialized!";
constexpr char TileChangeEvent[] = "StatusTileChangeEvent.CHANGE";

}  // namespace

// Negative sizes become 0, which gives an empty map where each lookup misses. The array is sized
// from the clamped members, so _width and _height must stay declared before _cells.
LocationWalkability::LocationWalkability(int minX, int minY, int width, int height)
    : _minX(minX),
      _minY(minY),
      _width(std::max(0, width)),
      _height(std::max(0, height)),
      _cells(new std::atomic<uint32_t>[static_cast<size_t>(_width) * _height]) {
  // Each cell starts as Locked, so a cell of the rectangle that no tile covers stays closed.
  // AddTile later overwrites the cells that do have a tile.
  for (int i = 0; i < _width * _height; ++i)
    _cells[i].store(static_cast<uint32_t>(LocationWalkabilityFlags::Locked), std::memory_order_relaxed);
}

// Cells are stored row by row from the rectangle's low corner, which may be negative. With a
// corner of (-4, 0) and a width of 8, cell (-2, 3) becomes x = 2, y = 3 and so index 2 + 3 * 8 =
// 26.
std::optional<int> LocationWalkability::IndexOf(Vector2Int cell) const {
  const int x = cell.X - _minX;
  const int y = cell.Y - _minY;
  if (x < 0 || x >= _width || y < 0 || y >= _height) return std::nullopt;
  return x + y * _width;
}

std::optional<LocationWalkabilityFlags> LocationWalkability::Get(Vector2Int cell) const {
  const auto index = IndexOf(cell);
  if (!index) return std::nullopt;
  return At(*index);
}

LocationWalkabilityFlags LocationWalkability::At(int index) const {
  return static_cast<LocationWalkabilityFlags>(_cells[index].load(std::memory_order_relaxed));
}

// Replaces the whole word, item bits included, whereas Add and Remove change only the given bits
// in one atomic step. The relaxed order keeps each word whole but promises nothing between cells,
// so a reader on another thread may see an item's move half done.
void LocationWalkability::Set(int index, LocationWalkabilityFlags flags) {
  _cells[index].store(static_cast<uint32_t>(flags), std::memory_order_relaxed);
}

void LocationWalkability::Add(int index, LocationWalkabilityFlags flags) {
  _cells[index].fetch_or(static_cast<uint32_t>(flags), std::memory_order_relaxed);
}

void LocationWalkability::Remove(int index, LocationWalkabilityFlags flags) {
  _cells[index].fetch_and(~static_cast<uint32_t>(flags), std::memory_order_relaxed);
}

// With mask LockedOnlyFlags (3), a cell holding only HasLocationItem gives 4 & 3 = 0 and can be
// walked, while Blocked with HasLocationItem gives 6 & 3 = 2 and cannot. Mask LockedFlags (7)
// turns both away.
bool LocationWalkability::IsWalkable(Vector2Int cell, LocationWalkabilityFlags mask) const {
  const int x = cell.X - _minX;
  const int y = cell.Y - _minY;
  if (x < 0 || x >= _width || y < 0 || y >= _height) return false;
  return (_cells[x + y * _width].load(std::memory_order_relaxed) & static_cast<uint32_t>(mask)) == 0;
}

LocationTilesModule::LocationTilesModule(Ref<ILocationService> locationService,
                                         Ref<ILocationItemsProvider> locationItemsProvider)
    : _locationService(std::move(locationService)), _locationItemsProvider(std::move(locationItemsProvider)) {}

// The steps depend on each other: the tile size in cells gives the rectangle, the rectangle sizes
// the per-cell arrays, and AddTile writes into those. It throws when the location, one of its two
// grids or the map tiles are missing.
Task<> LocationTilesModule::Initialize() {
  const Ref<ILocation>& location = _locationService->Location();
  if (!location) throw std::runtime_error("The tiles module needs a location");
  _tilesGrid = location->GetLocationGrid(LocationGridType::Tiles);
  _locationGrid = location->GetLocationGrid(LocationGridType::Default);
  if (!_tilesGrid || !_locationGrid) throw std::runtime_error("A tiled location needs a tiles grid and a default grid");
  _locationTilesByPosition.clear();
  _locationItemTiles.clear();

  const Vector2 tileSize = _tilesGrid->GetGrid()->CellSize();
  const Vector2 cellSize = _locationGrid->GetGrid()->CellSize();
  // How many whole cells fit along a tile's side: a tile 4.0 wide over cells 1.0 wide gives 4
  // columns. All conversions from tile to cell coordinates build on these two numbers.
  _tileColumns = static_cast<int>(std::floor(tileSize.X / cellSize.X));
  _tileRows = static_cast<int>(std::floor(tileSize.Y / cellSize.Y));

  const std::vector<Vector2Int> mapTiles = _tilesGrid->GetAxialPositions(LocationCellMask::Map);
  // The minimum and maximum below are undefined for an empty range, so an empty map has to stop
  // here.
  if (mapTiles.empty()) throw std::runtime_error("A tiled location needs tiles that belong to the map");
  const auto [minX, maxX] = std::ranges::minmax(mapTiles | std::views::transform(&Vector2Int::X));
  const auto [minY, maxY] = std::ranges::minmax(mapTiles | std::views::transform(&Vector2Int::Y));
  // The rectangle is in cells, with its maximum exclusive, hence the + 1 before multiplying. Map
  // tiles with X from -1 to 2 and 4 columns give -4 to 12, a width of 16.
  _dimensionsMinX = minX * _tileColumns;
  _dimensionsMinY = minY * _tileRows;
  _dimensionsMaxX = (maxX + 1) * _tileColumns;
  _dimensionsMaxY = (maxY + 1) * _tileRows;
  _dimensionsX = std::abs(_dimensionsMaxX - _dimensionsMinX);
  _dimensionsY = std::abs(_dimensionsMaxY - _dimensionsMinY);
  _dimensionsLength = _dimensionsX * _dimensionsY;
  _walkability = std::make_shared<LocationWalkability>(_dimensionsMinX, _dimensionsMinY, _dimensionsX, _dimensionsY);
  // Runs parallel to the walkability map: an index from IndexOf is valid for both. Entries that no
  // tile covers stay null, so readers must check for that.
  _tilesDimensionsArray.assign(static_cast<size_t>(_dimensionsLength), nullptr);

  const std::vector<Vector2Int> tilePositions =
      _tilesGrid->GetAxialPositions(CellMask(LocationCellMask::Map | LocationCellMask::Locked));
  const auto [tilesMinX, tilesMaxX] = std::ranges::minmax(tilePositions | std::views::transform(&Vector2Int::X));
  const auto [tilesMinY, tilesMaxY] = std::ranges::minmax(tilePositions | std::views::transform(&Vector2Int::Y));
  _tilesMinX = tilesMinX;
  _tilesMinY = tilesMinY;
  _tilesMaxX = tilesMaxX + 1;
  _tilesMaxY = tilesMaxY + 1;
  _tilesX = std::abs(_tilesMaxX - _tilesMinX);
  _tilesY = std::abs(_tilesMaxY - _tilesMinY);

  for (const Vector2Int position : tilePositions) {
    // A tile that lies outside the map's rectangle is still made and can be found by its position,
    // but it gets no entries in the per-cell arrays.
    AddTile(position);
    if (_tilesGrid->HasCellMask(position, LocationCellMask::StartPos))
      _locationTilesByPosition.at(position)->AddFlag(LocationTileFlags::StartTile);
  }
  _locationTiles.clear();
  // Neighbours can be linked only once all tiles exist, so this is a second pass. At the edge of
  // the tiles, or beside a gap, the missing neighbour is passed as null.
  for (const auto& [position, tile] : _locationTilesByPosition) {
    _locationTiles.push_back(tile);
    const auto at = [&](int dx, int dy) -> Ref<ILocationTile> {
      const auto found = _locationTilesByPosition.find(Vector2Int{position.X + dx, position.Y + dy});
      return found == _locationTilesByPosition.end() ? nullptr : found->second;
    };
    tile->SetupNeighborhoods(at(0, -1), at(1, 0), at(0, 1), at(-1, 0), at(-1, -1), at(1, -1), at(-1, 1), at(1, 1));
  }
  // Set before the subscriptions are made, because the handlers lead to methods that do nothing
  // while this is false.
  _initialized = true;

  // The handlers capture a bare `this`, so they must not outlive the module's state; Release drops
  // the subscriptions before it empties anything they use.
  _subscriptions.push_back(Message::LocationItem::Created::Subscribe(
      this,
      [this](const Message::LocationItem::Created& created) {
        // The message carries only the model, so the item itself is looked up by its id. One that
        // the provider does not know is passed over.
        if (!_locationItemsProvider || !created.LocationItemModel) return;
        if (auto item = _locationItemsProvider->TryGetLocationItem(created.LocationItemModel->ItemId()))
          AddLocationItem(item);
      },
      0));
  _subscriptions.push_back(Message::LocationItem::Removed::Subscribe(
      this,
      [this](const Message::LocationItem::Removed& removed) {
        if (!_initialized) return;
        Items items;
        for (const auto& entry : removed.Items)
          if (entry.LocationItem) items.push_back(entry.LocationItem);
        RemoveLocationItems(items);
      },
      0));
  _subscriptions.push_back(Message::LocationItem::Moved::Subscribe(
      this,
      [this](const Message::LocationItem::Moved& moved) {
        if (_initialized && moved.LocationItem) UpdateLocationItem(moved.LocationItem, true);
      },
      0));
  _subscriptions.push_back(Message::LocationItem::State::Switched::Subscribe(
      this,
      [this](const Message::LocationItem::State::Switched& switched) {
        if (!_locationItemsProvider || !switched.LocationItemModel) return;
        // A switched state passes false for `moved`: the old cells are not cleared first, but the
        // bits are written again because the new state may differ in whether it can be walked
        // over.
        if (auto item = _locationItemsProvider->TryGetLocationItem(switched.LocationItemModel->ItemId()))
          UpdateLocationItem(item, false);
      },
      0));
  co_return;
}

// Initialize needs the location service that is given up here, so a released module is not ready
// to be started again.
void LocationTilesModule::Release() {
  _subscriptions.clear();
  _onUpdateLocationItem.Clear();
  _onPreRemoveLocationItems.Clear();
  _onPostRemoveLocationItems.Clear();
  _locationService = nullptr;
  _locationItemsProvider = nullptr;
  _locationTilesByPosition.clear();
  _locationTiles.clear();
  _locationItemTiles.clear();
  _tilesGrid = nullptr;
  _locationGrid = nullptr;
  _tilesDimensionsArray.clear();
  _walkability = nullptr;
  _initialized = false;
}

// Makes one tile and stamps it on the cells it covers. It overwrites their walkability, so it has
// to run before items are marked on them.
void LocationTilesModule::AddTile(Vector2Int tilePosition) {
  const bool cloudy = _tilesGrid->HasCellMask(tilePosition, LocationCellMask::Clouds);
  const bool locked = _tilesGrid->HasCellMask(tilePosition, LocationCellMask::Locked);
  const bool autoUncover = _tilesGrid->HasCellMask(tilePosition, LocationCellMask::AutoUncover);
  const auto tile = New<LocationTile>(tilePosition, _tileColumns, _tileRows, cloudy, locked, autoUncover);
  _locationTilesByPosition[tilePosition] = tile;
  for (int i = 0; i < _tileColumns; ++i)
    for (int j = 0; j < _tileRows; ++j) {
      // With 4 by 4 cells per tile, tile (2, -1) covers X 8 to 11 and Y -4 to -1; i = 1 and j = 3
      // give cell (9, -1).
      const Vector2Int cell{tilePosition.X * _tileColumns + i, tilePosition.Y * _tileRows + j};
      const bool cellLocked = _locationGrid->HasCellMask(cell, LocationCellMask::Locked);
      // Comes before the rectangle check, so a locked cell flags its tile even where the cell has
      // no walkability entry.
      if (cellLocked) tile->AddFlag(LocationTileFlags::MultipleSidesOpenable);
      const auto index = _walkability->IndexOf(cell);
      if (!index) continue;
      // A locked tile locks all its cells, and a locked cell stays locked on an open tile.
      // Otherwise the word becomes 0, which lifts the Locked bit set by the constructor.
      _walkability->Set(*index, cellLocked || locked ? LocationWalkabilityFlags::Locked : LocationWalkabilityFlags{});
      _tilesDimensionsArray[*index] = tile;
    }
}

// Uses the model's position at the time of the call, so after a move it gives the new cells; the
// old ones are found only in the item's Registration. An item without a model, or with a side of 0
// or less, has no cells.
std::vector<Vector2Int> LocationTilesModule::Footprint(const ILocationItem& item) const {
  if (!item.Model()) return {};
  const Vector2Int size = item.Dimensions();
  if (size.X <= 0 || size.Y <= 0) return {};
  return FootprintCells(item.Model()->AxialPosition(), size);
}

// Lists each tile once, in the order its first cell comes up. With tiles 4 cells wide, an item on
// X 3 and 4 yields two tiles. Cells without a tile are passed over, so the list can be empty even
// though the footprint is not.
ILocationTile::Tiles LocationTilesModule::CollectTiles(const std::vector<Vector2Int>& footprint) const {
  ILocationTile::Tiles tiles;
  for (const Vector2Int cell : footprint) {
    const Vector2Int tilePosition = _locationGrid->ConvertGridPosition(cell, *_tilesGrid);
    const auto found = _locationTilesByPosition.find(tilePosition);
    if (found == _locationTilesByPosition.end()) continue;
    const Ref<ILocationTile> tile = found->second;
    if (std::ranges::find(tiles, tile) == tiles.end()) tiles.push_back(tile);
  }
  return tiles;
}

void LocationTilesModule::MarkFootprint(const ILocationItem& item, const std::vector<Vector2Int>& footprint) {
  const bool walkable = HasAnyFlag(item.LogicFlags(), LocationItemLogicFlags::Walkable);
  for (const Vector2Int cell : footprint) {
    const auto index = _walkability->IndexOf(cell);
    if (!index) continue;
    if (walkable) {
      // Clears a Blocked bit left from a state that could not be walked over, since a change of
      // state does not clear the footprint first. The item marked last on a cell thus decides this
      // bit.
      _walkability->Remove(*index, LocationWalkabilityFlags::Blocked);
      _walkability->Add(*index, LocationWalkabilityFlags::HasLocationItem);
    } else {
      _walkability->Add(*index, LocationWalkabilityFlags::Blocked | LocationWalkabilityFlags::HasLocationItem);
    }
  }
}

void LocationTilesModule::ClearFootprint(const ILocationItem& item, const std::vector<Vector2Int>& footprint) {
  for (const Vector2Int cell : footprint) {
    // Other items are those registered under a different pointer, so the item's own entry does not
    // hold its cells. Each cell is checked against all recorded footprints, and the Locked bit is
    // left alone throughout.
    const bool covered = std::ranges::any_of(_locationItemTiles, [&](const auto& entry) {
      return entry.first != &item && std::ranges::find(entry.second.Footprint, cell) != entry.second.Footprint.end();
    });
    if (covered) continue;
    if (const auto index = _walkability->IndexOf(cell))
      _walkability->Remove(*index, LocationWalkabilityFlags::Blocked | LocationWalkabilityFlags::HasLocationItem);
  }
}

void LocationTilesModule::PublishChange() const { Message::Other::Event::Publish(TileChangeEvent); }

void LocationTilesModule::AddLocationItem(const Ref<ILocationItem>& item) {
  // A second add of the same item does nothing, so its tiles never list it twice through this
  // method. The map's key is a raw pointer and does not keep the item alive.
  if (!_initialized || !item || _locationItemTiles.contains(item.Get())) return;
  std::vector<Vector2Int> footprint = Footprint(*item);
  if (footprint.empty()) return;
  ILocationTile::Tiles tiles = CollectTiles(footprint);
  for (const auto& tile : tiles) tile->AddLocationItem(item);
  // An item that spans several tiles ties them together: each one receives the full list, itself
  // included.
  if (tiles.size() > 1)
    for (const auto& tile : tiles) tile->AddLinkedTiles(tiles);
  for (const auto& tile : tiles) item->Tiles().push_back(tile);
  MarkFootprint(*item, footprint);
  _locationItemTiles[item.Get()] = {std::move(tiles), std::move(footprint)};
  PublishChange();
}

void LocationTilesModule::UpdateLocationItem(const Ref<ILocationItem>& item, bool moved) {
  if (!_initialized || !item || !_locationItemsProvider || !_locationItemsProvider->TryGetLocationItem(item->ItemId()))
    return;
  const auto registered = _locationItemTiles.find(item.Get());
  if (registered == _locationItemTiles.end()) return;
  // Copied because the registration is overwritten below, while the old list is still needed to
  // tell tiles newly reached from those already held.
  const ILocationTile::Tiles oldTiles = registered->second.Tiles;
  std::vector<Vector2Int> footprint = Footprint(*item);
  ILocationTile::Tiles newTiles;
  if (!footprint.empty()) {
    newTiles = CollectTiles(footprint);
    // The cells it has left are free again, unless another item stands there too.
    if (moved) ClearFootprint(*item, registered->second.Footprint);
    // Must follow the clearing, as old and new cells may overlap. An item two cells wide that
    // moves from X 3 to X 4 frees 3 and 4, then marks 4 and 5; in the other order cell 4 would end
    // up free.
    MarkFootprint(*item, footprint);
  }
  auto& itemTiles = item->Tiles();
  for (const auto& tile : oldTiles) {
    if (std::ranges::find(newTiles, tile) != newTiles.end()) continue;
    std::erase_if(itemTiles, [&](const Weak<ILocationTile>& weak) { return weak.Lock() == tile; });
    tile->RemoveLocationItem(item);
  }
  for (const auto& tile : newTiles) {
    const bool known =
        std::ranges::any_of(itemTiles, [&](const Weak<ILocationTile>& weak) { return weak.Lock() == tile; });
    if (!known) itemTiles.push_back(tile);
  }
  // Recorded before the tiles and listeners are told, so that a call to TryGetTiles from one of
  // them already gets the new tiles.
  registered->second = {newTiles, std::move(footprint)};
  for (const auto& tile : newTiles) {
    const bool held = std::ranges::find(oldTiles, tile) != oldTiles.end();
    // Only a move hands the item to a tile it was not on before. Tiles it already stood on, and
    // all its tiles after a change of state, just refresh what they hold.
    if (moved && !held)
      tile->AddLocationItem(item);
    else
      tile->UpdateLocationItems();
  }
  _onUpdateLocationItem.Invoke(item);
  PublishChange();
}

// Runs in stages: listeners are called while the items are still registered, then all items leave
// their tiles, then cells are freed, and only then does the second event go out. A listener that
// needs an item's tiles must therefore use the first event.
void LocationTilesModule::RemoveLocationItems(const Items& items) {
  _onPreRemoveLocationItems.Invoke(items);
  for (const auto& item : items) {
    if (!item) continue;
    const auto registered = _locationItemTiles.find(item.Get());
    if (registered == _locationItemTiles.end()) continue;
    // Moved out first because the erase destroys the entry. With every listed item unregistered
    // before any cell is cleared, two items removed together do not hold a shared cell for each
    // other.
    const Registration registration = std::move(registered->second);
    _locationItemTiles.erase(registered);
    for (const auto& tile : registration.Tiles) {
      std::erase_if(item->Tiles(), [&](const Weak<ILocationTile>& weak) { return weak.Lock() == tile; });
      tile->RemoveLocationItem(item);
    }
  }
  // The cells they stood on are free again, unless an item that stays stands there too.
  if (_walkability)
    for (const auto& item : items)
      if (item) ClearFootprint(*item, Footprint(*item));
  _onPostRemoveLocationItems.Invoke(items);
  PublishChange();
}

Ref<ILocationTile> LocationTilesModule::GetTileByPosition(Vector2Int tilePosition) const {
  if (!_initialized) {
    Log::Error(NotInitialized, LogTag::Common);
    return nullptr;
  }
  const auto found = _locationTilesByPosition.find(tilePosition);
  return found == _locationTilesByPosition.end() ? nullptr : found->second;
}

// Takes a cell, not a tile position, and reads the per-cell array directly. The answer is null
// outside the map's rectangle and for cells inside it that no tile covers.
Ref<ILocationTile> LocationTilesModule::GetTileByDimensions(Vector2Int axialPosition) const {
  if (!_initialized) {
    Log::Error(NotInitialized, LogTag::Common);
    return nullptr;
  }
  const auto index = _walkability->IndexOf(axialPosition);
  return index ? _tilesDimensionsArray[*index] : nullptr;
}

Vector2Int LocationTilesModule::GetTilePosition(Vector2Int axialPosition) const {
  return {_tileColumns == 0 ? 0 : axialPosition.X / _tileColumns, _tileRows == 0 ? 0 : axialPosition.Y / _tileRows};
}

// `tiles` is overwritten either way and is empty on false. An item registered where there are no
// tiles still answers true, with an empty list.
bool LocationTilesModule::TryGetTiles(const Ref<ILocationItem>& item, ILocationTile::Tiles& tiles) const {
  const auto registered = item ? _locationItemTiles.find(item.Get()) : _locationItemTiles.end();
  if (registered == _locationItemTiles.end()) {
    tiles.clear();
    return false;
  }
  tiles = registered->second.Tiles;
  return true;
}

bool LocationTilesModule::IsWalkable(Vector2Int axialPosition, const IgnoreTest& ignore,
                                     LocationWalkabilityFlags mask) const {
  // The ignore test comes first and overrides everything else, so a cell it accepts counts as
  // walkable even outside the map or when there is no walkability map.
  if (ignore && ignore(axialPosition)) return true;
  return _walkability && _walkability->IsWalkable(axialPosition, mask);
}

// Asks only whether the cell's tile can be clicked. The cell's own bits are not looked at, so
// callers that care about locked or blocked cells must test them separately, as
// PositionIsClickable does.
bool LocationTilesModule::IsPlaceable(Vector2Int cell) const {
  if (!_walkability) return false;
  const auto index = _walkability->IndexOf(cell);
  if (!index) return false;
  const Ref<ILocationTile>& tile = _tilesDimensionsArray[*index];
  return tile && tile->IsClickable();
}

bool LocationTilesModule::PositionIsClickable(Vector2Int axialPosition, bool checkNearest) const {
  if (!IsPlaceable(axialPosition)) return false;
  // Get can be dereferenced because IsPlaceable has already shown the cell to be inside the
  // rectangle. A cell with only HasLocationItem passes, as that bit is not in the mask. The four
  // side neighbours below get the tile test but not this one.
  if (HasAnyFlag(*_walkability->Get(axialPosition), LocationWalkabilityFlags::LockedOnlyFlags)) return false;
  if (!checkNearest) return true;
  for (const Vector2Int offset : {Vector2Int{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
    if (!IsPlaceable({axialPosition.X + offset.X, axialPosition.Y + offset.Y})) return false;
  return true;
}

bool LocationTilesModule::CanPlace(Vector2Int axialPosition, const Ref<BaseLocationItemConfig>& config) const {
  if (!config) return IsPlaceable(axialPosition);
  const Vector2Int size = config->Dimensions();
  // The given position is the footprint's low corner: a size of 2 by 3 at (5, 1) tests X 5 to 6
  // and Y 1 to 3. A size of 0 or less on either side tests nothing and answers true.
  for (int i = 0; i < size.X; ++i)
    for (int j = 0; j < size.Y; ++j)
      if (!IsPlaceable({axialPosition.X + i, axialPosition.Y + j})) return false;
  return true;
}

bool LocationTilesModule::FindValidPosition(Vector2Int start, Vector2Int& found) const {
  // On failure the caller is left with (0, 0), which may also be a real cell, so the return value
  // has to be checked.
  found = {0, 0};
  if (!_initialized || _dimensionsLength == 0) return false;
  // A start that is on no tile is replaced by the character's cell, or by (0, 0) when no location
  // logic is current. If that lies outside the rectangle too, the search ends at once with false.
  if (!GetTileByDimensions(start)) {
    start = LocationUtility::GetCurrentLocationLogic() ? LocationUtility::GetCharacterAxialPosition() : Vector2Int{};
  }
  // Depth first over the map's cells, each looked at once, the neighbours in a fixed order; the stack holds them in
  // reverse, so that they come off it in that order.
  static constexpr Vector2Int Offsets[] = {{0, -1}, {-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  std::vector<bool> examined(static_cast<size_t>(_dimensionsLength));
  std::vector<Vector2Int> stack{start};
  while (!stack.empty()) {
    const Vector2Int position = stack.back();
    stack.pop_back();
    const auto index = _walkability->IndexOf(position);
    // A cell can be pushed by several neighbours before it is examined, so repeats are dropped
    // here. Cells outside end their branch, which keeps the search within the rectangle and makes
    // it finish.
    if (!index || examined[*index]) continue;
    examined[*index] = true;
    if (IsPlaceable(position)) {
      found = position;
      return true;
    }
    // The search follows the first offset as far as it can, so the cell found need not be the
    // nearest. From (5, 5), with nothing placeable yet, it tries (5, 4) and then (5, 3) before any
    // other neighbour of the start.
    for (const Vector2Int offset : Offsets | std::views::reverse)
      stack.push_back({position.X + offset.X, position.Y + offset.Y});
  }
  return false;
}

// Looks at the four side neighbours only, not the diagonals. Tiles in `ignore` count as absent,
// and neighbours under clouds or with a visibility block add nothing. A null tile gives both
// values false.
ILocationTilesModule::TileVisibility LocationTilesModule::GetTileVisibility(const Ref<ILocationTile>& tile,
                                                                            const ILocationTile::Tiles& ignore) const {
  TileVisibility visibility;
  if (!tile) return visibility;
  for (const Vector2Int offset : {Vector2Int{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    const auto found = _locationTilesByPosition.find(Vector2Int{tile->Column() + offset.X, tile->Row() + offset.Y});
    if (found == _locationTilesByPosition.end()) continue;
    const Ref<ILocationTile> neighbour = found->second;
    if (std::ranges::find(ignore, neighbour) != ignore.end()) continue;
    if (neighbour->InClouds() || neighbour->HasVisibilityBlock()) continue;
    // Fully, once set, is not undone by later neighbours, but a plain open one visited afterwards
    // sets Partly again. Both can be true together, so Fully should be tested on its own.
    if (neighbour->HasFlag(LocationTileFlags::CloudsDisabled))
      visibility = {.Partly = false, .Fully = true};
    else
      visibility.Partly = true;
  }
  return visibility;
}

}  // namespace Tidewell
