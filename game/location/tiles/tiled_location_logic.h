#pragma once

#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class BaseLocationItemConfig;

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
};

// The logic provider of such a location.
class ITiledLocationLogic : public virtual Object {
public:
  // May be null.
  virtual Ref<ILocationTilesModule> TilesModule() const = 0;
  virtual Vector2Int GetLocationPosition(Vector3 worldPosition) const = 0;
};

}  // namespace Tidewell
