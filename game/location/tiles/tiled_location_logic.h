#pragma once

#include <vector>

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class BaseLocationItemConfig;
class ILocationItem;
class ILocationItemModel;
class IPivot;
class LocationExplodingItems;
class LocationItemsHighlightModule;
enum class PivotType;

// One tile of a location that is made of them.
class ILocationTile : public virtual Object {
public:
  // Still under the fog.
  virtual bool InClouds() const = 0;
};

// Knows the tiles of a location that is made of them.
class ILocationTilesModule : public virtual Object {
public:
  // Whether every cell of the item's footprint lies on a tile that takes it.
  virtual bool CanPlace(Vector2Int axialPosition, const Ref<BaseLocationItemConfig>& config) const = 0;

  // Null where there is none.
  virtual Ref<ILocationTile> GetTileByPosition(Vector2Int tilePosition) const = 0;
  virtual Ref<ILocationTile> GetTileByDimensions(Vector2Int axialPosition) const = 0;
  // A tile's width and height, in cells.
  virtual Vector2Int TileDimension() const = 0;
  // The tiles under an item; false when it covers none that are known.
  virtual bool TryGetTiles(const Ref<ILocationItem>& item, std::vector<Vector2Int>& tiles) const = 0;
  // The tile that holds a cell.
  virtual Vector2Int GetTilePosition(Vector2Int axialPosition) const = 0;

  // Raised once items have been taken off the map, when what they covered may show.
  Event<>& OnPostRemoveLocationItemsEvent() { return _postRemoveLocationItems; }

private:
  Event<> _postRemoveLocationItems;
};

// The player's own figure, which walks the tiles of such a location.
class ILocationCharacterModule : public virtual Object {
public:
  // The cell it stands on, and its tile.
  virtual Vector2Int Position() const = 0;
  virtual Vector2Int TilePosition() const = 0;
  // Sends it to work on an item. False when it cannot; else `task` ends true once the work is done, and false when
  // it was called off.
  virtual bool StartTask(uint32_t itemId, Task<bool>& task) = 0;
  // While it walks or works, nothing else may be asked of it.
  virtual bool IsBusy() const = 0;
  // Null when its view has no such pivot.
  virtual Ref<IPivot> GetPivot(PivotType type) const = 0;
};

// Blasts items from a cell, nearest first, for as long as the damage lasts.
class ILocationItemsExplosionModule : public virtual Object {
public:
  virtual void Explode(Vector2Int axialPosition, uint32_t damage, const Ref<ILocationItemModel>& itemModel) = 0;
  // Leaves in `result` all that the blast would reach.
  virtual void Explode(Vector2Int axialPosition, uint32_t damage, LocationExplodingItems& result,
                       const Ref<ILocationItemModel>& itemModel) = 0;
  virtual void CollectItemsForExplosion(Vector2Int axialPosition, uint32_t damage, LocationExplodingItems& result) = 0;
};

// The logic provider of such a location.
class ITiledLocationLogic : public virtual Object {
public:
  // May be null.
  virtual Ref<ILocationTilesModule> TilesModule() const = 0;
  // May be null: not every such location has a figure of the player.
  virtual Ref<ILocationCharacterModule> CharacterModule() const = 0;
  virtual Vector2Int GetLocationPosition(Vector3 worldPosition) const = 0;
  // From 0 to 1; below 1 while clouds lie over some of the item's tiles.
  virtual float GetLocationItemVisibility(const Ref<ILocationItem>& item) const = 0;
  // The items near it that the player may want next, nearest first.
  virtual std::vector<Ref<ILocationItem>> GetNeighborhoodItems(const Ref<ILocationItem>& item) const = 0;
  // Either may be null.
  virtual Ref<ILocationItemsExplosionModule> LocationItemsExplosionModule() const = 0;
  virtual Ref<LocationItemsHighlightModule> LocationItemsHighlightModule() const = 0;
};

}  // namespace Tidewell
