#pragma once

#include <unordered_set>
#include <vector>

#include "base/math/vector.h"
#include "base/object/object.h"
#include "game/core/providers/logic_module.h"
#include "game/location/tiles/location_character_module.h"
#include "game/location/tiles/location_tile.h"
#include "game/location/tiles/location_tiles_module.h"

namespace Tidewell {

class ILocation;
class ILocationItem;
class ILocationItemModel;
class LocationExplodingItems;
class ILocationItemsHighlightModule;
class SceneObject;

// The fog of a tiled location.
class ILocationCloudsModule : public virtual ILogicModule {
public:
  virtual void GenerateClouds() = 0;
  // Lifts the fog from the start outwards; answers the tiles whose look changed, in the order found.
  virtual ILocationTile::Tiles UncoverTiles(const Ref<ILocationTile>& startTile) = 0;
};

// Blasts on a tiled location.
class ILocationItemsExplosionModule : public virtual ILogicModule {
public:
  virtual void Explode(Vector2Int axialPosition, uint32_t damage, const Ref<ILocationItemModel>& itemModel) = 0;
  // Leaves in `result` all that the blast takes.
  virtual void Explode(Vector2Int axialPosition, uint32_t damage, const Ref<LocationExplodingItems>& result,
                       const Ref<ILocationItemModel>& itemModel) = 0;
  virtual void CollectItemsForExplosion(Vector2Int axialPosition, uint32_t damage,
                                        const Ref<LocationExplodingItems>& result) = 0;
};

// Moves the camera on a tiled location by rules of its own.
class ICameraAdjustModule : public virtual ILogicModule {};

// The rules of a location that is played on tiles under fog: the way by which items, views, drags and the character
// reach the tiles, the character, blasts, highlights and the grids' coordinates.
class ITiledLocationLogic : public virtual Object {
public:
  // Null until made, and after release.
  virtual Ref<ILocationCharacterModule> CharacterModule() const = 0;
  virtual Ref<ILocationTilesModule> LocationTilesModule() const = 0;
  virtual Ref<ILocationItemsExplosionModule> LocationItemsExplosionModule() const = 0;
  virtual Ref<ILocationItemsHighlightModule> LocationItemsHighlightModule() const = 0;
  // Both are the transform of the grid that items stand on.
  virtual Ref<SceneObject> EnvironmentContainer() const = 0;
  virtual Ref<SceneObject> CharacterContainer() const = 0;
  virtual Ref<ILocation> Location() const = 0;
  virtual Vector3 GetWorldPosition(Vector2Int axialPosition) const = 0;
  virtual Vector2Int GetLocationPosition(Vector3 worldPosition) const = 0;
  virtual Vector2Int GetLocationTilePosition(Vector3 worldPosition) const = 0;
  // Sets each item's alpha from the fog and tells the items.
  virtual void UpdateVisibility(const std::vector<Ref<ILocationItem>>& items) = 0;
  // From 0 to 1: hidden, half shown or shown, from the fog over its tiles and their sides.
  virtual float GetLocationItemVisibility(const Ref<ILocationItem>& item) const = 0;
  // The items standing close to it, in the order found.
  virtual std::vector<Ref<ILocationItem>> GetNeighborhoodItems(const Ref<ILocationItem>& item) = 0;
  virtual Vector2Int ClampPointerPosition(Vector2Int axialPosition) const = 0;
};

// The first cell of a tile; (0, 0) without a tiles module.
Vector2Int GetAxialPosition(const ITiledLocationLogic& logic, Vector2Int tilePosition);

}  // namespace Tidewell
