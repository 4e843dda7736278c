#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/containers/ordered_map.h"
#include "base/events/event.h"
#include "base/events/subscription.h"
#include "base/math/vector.h"
#include "base/object/enum.h"
#include "game/core/providers/logic_module.h"
#include "game/location/grid/iso_plane.h"
#include "game/location/tiles/location_tile.h"

namespace Tidewell {

class BaseLocationItemConfig;
class ILocationGrid;
class ILocationItem;
class ILocationItemsProvider;
class ILocationService;

// What stands in the way on one cell of a tiled location.
enum class LocationWalkabilityFlags : uint32_t {
  Locked = 1,
  Blocked = 2,
  HasLocationItem = 4,
  LockedOnlyFlags = 3,
  LockedFlags = 7,
};
ENUM_NAMES(LocationWalkabilityFlags, Locked, Blocked, HasLocationItem, LockedOnlyFlags, LockedFlags);
ENUM_FLAGS(LocationWalkabilityFlags);

// One word per cell of a tiled location, read by path searches on workers while the main thread writes it. The
// searches hold it by a shared pointer, so a released module leaves them a valid (if stale) map.
class LocationWalkability {
public:
  LocationWalkability(int minX, int minY, int width, int height);

  // Null when the cell lies outside the map's rectangle.
  std::optional<int> IndexOf(Vector2Int cell) const;
  std::optional<LocationWalkabilityFlags> Get(Vector2Int cell) const;
  LocationWalkabilityFlags At(int index) const;
  void Set(int index, LocationWalkabilityFlags flags);
  void Add(int index, LocationWalkabilityFlags flags);
  void Remove(int index, LocationWalkabilityFlags flags);
  // True when the cell is inside and shares no bit with the mask.
  bool IsWalkable(Vector2Int cell, LocationWalkabilityFlags mask) const;

  int MinX() const { return _minX; }
  int MinY() const { return _minY; }
  int Width() const { return _width; }
  int Height() const { return _height; }

private:
  int _minX = 0;
  int _minY = 0;
  int _width = 0;
  int _height = 0;
  std::unique_ptr<std::atomic<uint32_t>[]> _cells;
};

// The tiles of a tiled location over its cells: which tile covers a cell, whether the cell may be walked, and which
// tiles each item stands on.
class ILocationTilesModule : public virtual ILogicModule {
public:
  using Items = std::vector<Ref<ILocationItem>>;
  using IgnoreTest = std::function<bool(Vector2Int)>;

  struct TileVisibility {
    // A side neighbour is open: what stands on the tile shows through.
    bool Partly = false;
    // A side neighbour has its clouds switched off: it shows in full.
    bool Fully = false;
  };

  // After an item's tiles changed (a move or a new state).
  Event<Ref<ILocationItem>>& OnUpdateLocationItemEvent() { return _onUpdateLocationItem; }
  // Before and after removed items leave their tiles.
  Event<Items>& OnPreRemoveLocationItemsEvent() { return _onPreRemoveLocationItems; }
  Event<Items>& OnPostRemoveLocationItemsEvent() { return _onPostRemoveLocationItems; }

  // In the order of the tile grid.
  virtual const ILocationTile::Tiles& LocationTiles() const = 0;
  virtual int TileColumns() const = 0;
  virtual int TileRows() const = 0;
  Vector2Int TileDimension() const { return {TileColumns(), TileRows()}; }

  virtual void AddLocationItem(const Ref<ILocationItem>& item) = 0;

  // Null where there is none.
  virtual Ref<ILocationTile> GetTileByPosition(Vector2Int tilePosition) const = 0;
  virtual Ref<ILocationTile> GetTileByDimensions(Vector2Int axialPosition) const = 0;
  virtual TileVisibility GetTileVisibility(const Ref<ILocationTile>& tile,
                                           const ILocationTile::Tiles& ignore = {}) const = 0;
  // The tiles under an item, in the order found; false when it is not on the tiles.
  virtual bool TryGetTiles(const Ref<ILocationItem>& item, ILocationTile::Tiles& tiles) const = 0;
  virtual bool IsWalkable(Vector2Int axialPosition, const IgnoreTest& ignore = nullptr,
                          LocationWalkabilityFlags mask = LocationWalkabilityFlags::LockedOnlyFlags) const = 0;
  virtual bool PositionIsClickable(Vector2Int axialPosition, bool checkNearest) const = 0;
  // Whether every cell of the item's footprint lies on a tile that takes it.
  virtual bool CanPlace(Vector2Int axialPosition, const Ref<BaseLocationItemConfig>& config = nullptr) const = 0;
  virtual bool FindValidPosition(Vector2Int start, Vector2Int& found) const = 0;
  virtual Vector2Int GetTilePosition(Vector2Int axialPosition) const = 0;

  // The cells' walkability as the path searches read it; null before the module starts.
  virtual std::shared_ptr<const LocationWalkability> Walkability() const = 0;

protected:
  Event<Ref<ILocationItem>> _onUpdateLocationItem;
  Event<Items> _onPreRemoveLocationItems;
  Event<Items> _onPostRemoveLocationItems;
};

class LocationTilesModule final : public ILocationTilesModule {
public:
  LocationTilesModule(Ref<ILocationService> locationService, Ref<ILocationItemsProvider> locationItemsProvider);

  Task<> Initialize() override;
  void Release() override;

  const ILocationTile::Tiles& LocationTiles() const override { return _locationTiles; }
  int TileColumns() const override { return _tileColumns; }
  int TileRows() const override { return _tileRows; }

  void AddLocationItem(const Ref<ILocationItem>& item) override;
  void UpdateLocationItem(const Ref<ILocationItem>& item, bool moved);
  void RemoveLocationItems(const Items& items);

  Ref<ILocationTile> GetTileByPosition(Vector2Int tilePosition) const override;
  Ref<ILocationTile> GetTileByDimensions(Vector2Int axialPosition) const override;
  TileVisibility GetTileVisibility(const Ref<ILocationTile>& tile,
                                   const ILocationTile::Tiles& ignore = {}) const override;
  bool TryGetTiles(const Ref<ILocationItem>& item, ILocationTile::Tiles& tiles) const override;
  bool IsWalkable(Vector2Int axialPosition, const IgnoreTest& ignore = nullptr,
                  LocationWalkabilityFlags mask = LocationWalkabilityFlags::LockedOnlyFlags) const override;
  bool PositionIsClickable(Vector2Int axialPosition, bool checkNearest) const override;
  bool CanPlace(Vector2Int axialPosition, const Ref<BaseLocationItemConfig>& config = nullptr) const override;
  bool FindValidPosition(Vector2Int start, Vector2Int& found) const override;
  Vector2Int GetTilePosition(Vector2Int axialPosition) const override;
  std::shared_ptr<const LocationWalkability> Walkability() const override { return _walkability; }

private:
  struct Registration {
    ILocationTile::Tiles Tiles;
    // The cells it was marked on, so that a move can clear them.
    std::vector<Vector2Int> Footprint;
  };

  void AddTile(Vector2Int tilePosition);
  bool IsPlaceable(Vector2Int cell) const;
  ILocationTile::Tiles CollectTiles(const std::vector<Vector2Int>& footprint) const;
  void MarkFootprint(const ILocationItem& item, const std::vector<Vector2Int>& footprint);
  void ClearFootprint(const ILocationItem& item, const std::vector<Vector2Int>& footprint);
  std::vector<Vector2Int> Footprint(const ILocationItem& item) const;
  void PublishChange() const;

  Ref<ILocationService> _locationService;
  Ref<ILocationItemsProvider> _locationItemsProvider;
  Ref<ILocationGrid> _tilesGrid;
  Ref<ILocationGrid> _locationGrid;
  int _tileColumns = 1;
  int _tileRows = 1;
  int _dimensionsMinX = 0;
  int _dimensionsMinY = 0;
  int _dimensionsMaxX = 0;
  int _dimensionsMaxY = 0;
  int _dimensionsX = 0;
  int _dimensionsY = 0;
  int _dimensionsLength = 0;
  int _tilesMinX = 0;
  int _tilesMinY = 0;
  int _tilesMaxX = 0;
  int _tilesMaxY = 0;
  int _tilesX = 0;
  int _tilesY = 0;
  bool _initialized = false;
  std::shared_ptr<LocationWalkability> _walkability;
  std::vector<Ref<ILocationTile>> _tilesDimensionsArray;
  OrderedMap<Vector2Int, Ref<LocationTile>, CellHash> _locationTilesByPosition;
  ILocationTile::Tiles _locationTiles;
  std::unordered_map<const ILocationItem*, Registration> _locationItemTiles;
  std::vector<Subscription> _subscriptions;
};

}  // namespace Tidewell
