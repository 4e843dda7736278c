/*
 * Two test doubles let location code run without a real map. StubTilesModule has no tile to give
 * but allows every cell, and StubTiledLogic has no modules or scene objects and maps all positions
 * to one default vector. Apart from the tile list they hold no state and need no set-up, so a test
 * derives from one and overrides just the calls it checks.
 */
#pragma once

#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell::Testing {

// A tiles module that answers "nothing there" to everything; tests override what they need.
class StubTilesModule : public ILocationTilesModule {
public:
  Task<> Initialize() override { return {}; }
  void Release() override {}
  const ILocationTile::Tiles& LocationTiles() const override { return _tiles; }
  int TileColumns() const override { return 1; }
  int TileRows() const override { return 1; }
  void AddLocationItem(const Ref<ILocationItem>&) override {}
  Ref<ILocationTile> GetTileByPosition(Vector2Int) const override { return nullptr; }
  Ref<ILocationTile> GetTileByDimensions(Vector2Int) const override { return nullptr; }
  TileVisibility GetTileVisibility(const Ref<ILocationTile>&, const ILocationTile::Tiles&) const override { return {}; }
  bool TryGetTiles(const Ref<ILocationItem>&, ILocationTile::Tiles&) const override { return false; }
  // The yes/no checks on cells say yes although no tile backs them, so code that asks for
  // permission first goes on and must then cope with a null tile.
  bool IsWalkable(Vector2Int, const IgnoreTest&, LocationWalkabilityFlags) const override { return true; }
  bool PositionIsClickable(Vector2Int, bool) const override { return true; }
  bool CanPlace(Vector2Int, const Ref<BaseLocationItemConfig>&) const override { return true; }
  // The search ends where it starts: {5, 7} comes back as {5, 7} with true, whatever `found` held
  // before.
  bool FindValidPosition(Vector2Int start, Vector2Int& found) const override {
    found = start;
    return true;
  }
  Vector2Int GetTilePosition(Vector2Int cell) const override { return cell; }
  std::shared_ptr<const LocationWalkability> Walkability() const override { return nullptr; }

protected:
  // LocationTiles() hands this out by reference, so tiles that a derived stub adds later show
  // through references already taken.
  ILocationTile::Tiles _tiles;
};

// The tiled logic of a map without fog, character or blasts; everything on it is in plain sight.
class StubTiledLogic : public virtual ITiledLocationLogic {
public:
  Ref<ILocationCharacterModule> CharacterModule() const override { return nullptr; }
  Ref<ILocationItemsExplosionModule> LocationItemsExplosionModule() const override { return nullptr; }
  Ref<ILocationItemsHighlightModule> LocationItemsHighlightModule() const override { return nullptr; }
  Ref<SceneObject> EnvironmentContainer() const override { return nullptr; }
  Ref<SceneObject> CharacterContainer() const override { return nullptr; }
  Ref<ILocation> Location() const override { return nullptr; }
  Vector3 GetWorldPosition(Vector2Int) const override { return {}; }
  Vector2Int GetLocationPosition(Vector3) const override { return {}; }
  Vector2Int GetLocationTilePosition(Vector3) const override { return {}; }
  void UpdateVisibility(const std::vector<Ref<ILocationItem>>&) override {}
  float GetLocationItemVisibility(const Ref<ILocationItem>&) const override { return 1; }
  std::vector<Ref<ILocationItem>> GetNeighborhoodItems(const Ref<ILocationItem>&) override { return {}; }
  Vector2Int ClampPointerPosition(Vector2Int cell) const override { return cell; }
};

}  // namespace Tidewell::Testing
