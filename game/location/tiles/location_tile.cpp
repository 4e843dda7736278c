/*
 * Keeps one tile's block of location cells and decides from its fog state, its flags and its items
 * whether it counts as open, clickable or visible. The constructor fixes the cells;
 * SetupNeighborhoods must run afterwards, as neighbours are null and side cells zero until then.
 * Adding or removing an item goes through UpdateLocationItems, which caches the blocking state
 * that IsOpened and IsVisible read. The item visibility queries look through the items at all the
 * tiles those items list, not just at this one.
 */
#include "game/location/tiles/location_tile.h"

#include <algorithm>

#include "game/location_items/item/location_item.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

LocationTile::LocationTile(Vector2Int position, int columns, int rows, bool isCloudy, bool isLocked, bool autoUncover)
    : _column(position.X),
      _row(position.Y),
      _columns(columns),
      _rows(rows),
      _inClouds(isCloudy),
      _isLocked(isLocked),
      _autoUncover(autoUncover) {
  // The position counts tiles, the block counts cells: tile (2, 1) of four by four covers (8, 4)
  // to (11, 7).
  const int x0 = _column * _columns;
  const int y0 = _row * _rows;
  // The clamp keeps a negative product from turning into a huge size_t.
  _locationItemTiles.reserve(static_cast<size_t>(std::max(0, columns * rows)));
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) _locationItemTiles.push_back({x0 + i, y0 + j});
}

void LocationTile::SetupNeighborhoods(Ref<ILocationTile> up, Ref<ILocationTile> right, Ref<ILocationTile> down,
                                      Ref<ILocationTile> left, Ref<ILocationTile> upLeft, Ref<ILocationTile> upRight,
                                      Ref<ILocationTile> downLeft, Ref<ILocationTile> downRight) {
  // The order must match the indices that Up() to DownRight() pass to Neighbour.
  _neighborhoodTiles = {up, right, down, left, upLeft, upRight, downLeft, downRight};
  // Each side is four cells whatever the size of the tile: the edges, with tiles of four by four.
  const int x0 = _column * _columns;
  const int y0 = _row * _rows;
  // Last column and row inside the tile: for tile (1, 0) of four by four, xr is 7 and yb is 3.
  const int xr = x0 + _columns - 1;
  const int yb = y0 + _rows - 1;
  for (int k = 0; k < 4; ++k) {
    _upSide[k] = {x0 + k, y0};
    _rightSide[k] = {xr, y0 + k};
    _downSide[k] = {x0 + k, yb};
    _leftSide[k] = {x0, y0 + k};
  }
  _centerSide = {Vector2Int{x0 + 1, y0 + 1}, {x0 + 1, y0 + 2}, {x0 + 2, y0 + 1}, {x0 + 2, y0 + 2}};
}

Ref<ILocationTile> LocationTile::Neighbour(int index) const { return _neighborhoodTiles[index].Lock(); }

std::array<Ref<ILocationTile>, 8> LocationTile::Neighborhoods() const {
  std::array<Ref<ILocationTile>, 8> result;
  for (int i = 0; i < NEIGHBORHOODS; ++i) result[i] = Neighbour(i);
  return result;
}

ILocationTile::Tiles LocationTile::LinkedTiles() const {
  Tiles result;
  result.reserve(_linkedTiles.size());
  // Links to destroyed tiles are dropped here, so the result can be shorter than the stored list.
  for (const auto& tile : _linkedTiles)
    if (auto locked = tile.Lock()) result.push_back(std::move(locked));
  return result;
}

bool LocationTile::IsOpened() const {
  // A start tile is open even when an item blocks it.
  if (HasFlag(LocationTileFlags::StartTile)) return true;
  if (_hasBlockByLocationItems) return false;
  return !HasFlag(LocationTileFlags::MultipleSidesOpenable);
}

bool LocationTile::IsClickable() const {
  // With the fog out of the way, a tile that uncovers by itself still takes clicks only if it
  // carries AutoUncoverIfAlone.
  if (HasFlag(LocationTileFlags::CloudsDisabled) || !_inClouds || _inCloudsPartial)
    return AutoUncoverIfAlone() || !_autoUncover;
  return false;
}

void LocationTile::AddLocationItem(const Ref<ILocationItem>& item) {
  _locationItems.push_back(item);
  UpdateLocationItems();
}

void LocationTile::RemoveLocationItem(const Ref<ILocationItem>& item) {
  if (_locationItems.empty()) return;
  // Items are added without a duplicate check, and only the first match goes.
  if (const auto found = std::ranges::find(_locationItems, item); found != _locationItems.end())
    _locationItems.erase(found);
  UpdateLocationItems();
}

void LocationTile::AddLinkedTiles(const Tiles& tiles) {
  for (const auto& tile : tiles) {
    // Null must be skipped before the search, since an expired link also locks to null and would
    // match it.
    if (!tile || tile.Get() == this) continue;
    const bool known = std::ranges::any_of(_linkedTiles, [&](const auto& linked) { return linked.Lock() == tile; });
    if (!known) _linkedTiles.push_back(tile);
  }
}

// The item's whole footprint must lie on this tile: a two by two item at (3, 0) on tile (0, 0) of
// four by four reaches (4, 0) and fails.
bool LocationTile::IsAlone(const ILocationItem& item) const {
  if (!HasAnyFlag(item.LogicFlags(), LocationItemLogicFlags::UncoverCloudsIfAlone) || !item.Model()) return false;
  const Vector2Int corner = item.Model()->AxialPosition();
  const Vector2Int size = item.Dimensions();
  for (int i = 0; i < size.X; ++i)
    for (int j = 0; j < size.Y; ++j)
      if (std::ranges::find(_locationItemTiles, Vector2Int{corner.X + i, corner.Y + j}) == _locationItemTiles.end())
        return false;
  return true;
}

void LocationTile::UpdateLocationItems() {
  _hasBlockByLocationItems = false;
  _hasVisibilityBlock = false;
  if (_locationItems.empty()) return;
  for (const auto& item : _locationItems) {
    const LocationItemLogicFlags flags = item->LogicFlags();
    if (!HasAnyFlag(flags, LocationItemLogicFlags::PassablePass)) _hasBlockByLocationItems = true;
    if (HasAnyFlag(flags, LocationItemLogicFlags::BlockVisibility)) _hasVisibilityBlock = true;
  }
  RemoveFlag(LocationTileFlags::AutoUncoverIfAlone);
  // A single item that is not alone keeps the flag off for the whole tile.
  if (_hasBlockByLocationItems &&
      std::ranges::all_of(_locationItems, [this](const auto& item) { return IsAlone(*item); }))
    AddFlag(LocationTileFlags::AutoUncoverIfAlone);
}

bool LocationTile::IsVisible() const {
  // CloudsDisabled overrides both the fog and a view-blocking item.
  if (_inClouds || _hasVisibilityBlock) return HasFlag(LocationTileFlags::CloudsDisabled);
  return true;
}

bool LocationTile::HasVisibleItems(bool selfCheck, std::vector<Ref<ILocationItem>>* visibleItems) const {
  // The early true answers leave visibleItems untouched, so true does not mean that the list was
  // filled.
  if (selfCheck && !_inClouds) return true;
  if (_locationItems.empty()) return false;
  if (!selfCheck && !_inClouds) return true;
  bool any = false;
  for (const auto& item : _locationItems)
    for (const auto& weak : item->Tiles()) {
      const auto tile = weak.Lock();
      if (!tile || !tile->IsVisible()) continue;
      if (!visibleItems) return true;
      visibleItems->push_back(item);
      any = true;
    }
  return any;
}

bool LocationTile::IsCompletelyVisible() const {
  // A fogged tile without items passes here, whereas HasVisibleItems answers false for it.
  if (!_inClouds || _locationItems.empty()) return true;
  for (const auto& item : _locationItems)
    for (const auto& weak : item->Tiles())
      if (const auto tile = weak.Lock(); tile && tile->IsVisible()) return true;
  return false;
}

bool LocationTile::HasUncoveredNeighborhoods() const {
  // A neighbour with CloudsDisabled counts as uncovered, a missing one does not.
  for (const int index : {0, 1, 2, 3, 5, 4, 7, 6})
    if (const auto tile = Neighbour(index); tile && !tile->InClouds()) return true;
  return false;
}

Vector2Int GetCenter(const ILocationTile& tile) {
  return {tile.Column() + tile.Columns() / 2, tile.Row() + tile.Rows() / 2};
}

}  // namespace Tidewell
