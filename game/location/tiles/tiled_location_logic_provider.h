#pragma once

#include <vector>

#include "base/events/subscription.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {

class IClickTarget;
class ILocationGrid;
class ILocationItemsProvider;
class ILocationService;
class IInteractionProvider;
class IPlaceLocationItemController;

// The logic of a location played on tiles under fog. It makes the location's modules in a fixed order (tiles,
// walking character, highlight, explosions, clouds, camera), lays the items on the tiles, draws each item as the fog
// allows, lifts the fog around the start, and turns taps on open ground into walks. It also walks the map's route, a
// chain of tiles from the start, and marks one item that blocks it where the open way meets the fog. Expeditions and
// the underwater map derive from it and plug in through the hooks.
class TiledLocationLogicProvider : public BaseLocationLogicProvider, public virtual ITiledLocationLogic {
public:
  Ref<ILocationCharacterModule> CharacterModule() const override { return _locationCharacterModule; }
  Ref<ILocationTilesModule> LocationTilesModule() const override { return _locationTilesModule; }
  Ref<ILocationItemsExplosionModule> LocationItemsExplosionModule() const override {
    return _locationItemsExplosionModule;
  }
  Ref<ILocationItemsHighlightModule> LocationItemsHighlightModule() const override {
    return _locationItemsHighlightModule;
  }
  Ref<SceneObject> EnvironmentContainer() const override;
  Ref<SceneObject> CharacterContainer() const override { return EnvironmentContainer(); }
  Ref<ILocation> Location() const override { return _location; }
  Vector3 GetWorldPosition(Vector2Int axialPosition) const override;
  Vector2Int GetLocationPosition(Vector3 worldPosition) const override;
  Vector2Int GetLocationTilePosition(Vector3 worldPosition) const override;
  void UpdateVisibility(const std::vector<Ref<ILocationItem>>& items) override;
  float GetLocationItemVisibility(const Ref<ILocationItem>& item) const override;
  std::vector<Ref<ILocationItem>> GetNeighborhoodItems(const Ref<ILocationItem>& item) override;
  Vector2Int ClampPointerPosition(Vector2Int axialPosition) const override { return axialPosition; }

  float LocationItemVisible() const { return _locationItemVisible; }
  float LocationItemInvisible() const { return _locationItemInvisible; }
  float LocationItemSemitransparent() const { return _locationItemSemitransparent; }

  const Ref<ILocationCloudsModule>& LocationCloudsModule() const { return _locationCloudsModule; }
  const Ref<ICameraAdjustModule>& CameraAdjustModule() const { return _cameraAdjustModule; }
  const Ref<ILocationGrid>& LocationGrid() const { return _locationGrid; }
  const Ref<ILocationGrid>& TilesGrid() const { return _tilesGrid; }

  // The route, the start tile first, in walking order; empty until the map has loaded.
  const std::vector<Ref<ILocationTile>>& RouteTiles() const { return _routeTiles; }
  const Ref<ILocationItem>& LastRouteLocationItem() const { return _lastRouteLocationItem; }

  // Walks the route from the first start cell along edge-adjacent route tiles; at a fork the first way in the order
  // right, left, down, up wins. Logs and builds no route when no tile stands at the start.
  void InitializeRoute();
  // Marks an item of the tile before the first fogged route tile, when that tile's way is blocked and its mark is not
  // already one of its usable items.
  void UpdateRoute();
  void SelectRouteLocationItem(const Ref<ILocationItem>& item);
  void DeselectRouteLocationItem();

protected:
  Task<> OnRun() override;
  void OnRelease() override;

  virtual void OnPreRelease() {}
  virtual Task<> OnInitializeCloudsModule() { return {}; }
  virtual Task<> OnInitializeCharacterModule();
  virtual Task<> OnInitializeHighlightModule();
  virtual Task<> OnInitializeCameraAdjustModule() { return {}; }
  virtual Task<> OnInitializeExplosionsModule() { return {}; }
  virtual Task<> OnGenerateClouds();
  virtual Task<> OnUncoverTiles();
  virtual void OnUpdateTiles(const ILocationTile::Tiles& /*tiles*/) {}
  virtual void PostInitialize();
  virtual void OnPostInitialize();
  virtual void UpdateHighlight(const Ref<IPlaceLocationItemController>& /*controller*/) {}
  virtual void OnCloudsCover();
  virtual void OnCloudsUncover();
  virtual bool SkipNeighborhoodItem(const Ref<ILocationItem>& /*item*/) const { return false; }
  virtual void OnDoubleClick(const Ref<IClickTarget>& target);
  virtual void OnStartCharacterTask(const Ref<ILocationItem>& item);
  virtual void OnUpdateLocationItem(const Ref<ILocationItem>& item);
  // An item that goes takes the route's mark with it, so that the next blocking item can be marked.
  virtual void OnPreRemoveLocationItems(const std::vector<Ref<ILocationItem>>& items);
  virtual void OnPostRemoveLocationItems(const std::vector<Ref<ILocationItem>>& items);
  virtual void OnSubscribe() {}
  virtual void TryStartMove(Vector2Int axialPosition);
  // Which of the blocking tile's usable items (never empty, in the tile's order) the route marks: the last by default.
  virtual Ref<ILocationItem> PickRouteLocationItem(const std::vector<Ref<ILocationItem>>& candidates) const {
    return candidates.back();
  }

  // Makes it the map's character module, follows its tasks and steps, and starts it.
  Task<> InstallCharacterModule(Ref<ILocationCharacterModule> module);
  // Sets the alphas without telling anyone.
  void SetVisibility(const std::vector<Ref<ILocationItem>>& items) const;
  void UpdateTile(const Ref<ILocationTile>& tile) const;
  void UpdateTiles(const ILocationTile::Tiles& tiles);
  void SendUpdateTilesMessage() const;
  void UncoverClouds(bool cover);
  bool CanUseLocationItem(const Ref<ILocationItem>& item) const;
  ILocationTile::Tiles CollectTilesNearBy(const Ref<ILocationItem>& item, bool isClickable) const;
  ILocationTile::Tiles GetNeighborhoodTiles(const Ref<ILocationTile>& tile, bool isClickable) const;

  const Ref<ILocationItemsProvider>& LocationItemsProvider() const { return _locationItemsProvider; }
  const Ref<IInteractionProvider>& InteractionProvider() const { return _interactionProvider; }
  const Ref<ILocationService>& LocationService() const { return _locationService; }

  Ref<ILocationCharacterModule> _locationCharacterModule;
  Ref<ILocationItemsHighlightModule> _locationItemsHighlightModule;
  Ref<ILocationItemsExplosionModule> _locationItemsExplosionModule;
  Ref<ILocationCloudsModule> _locationCloudsModule;
  Ref<ICameraAdjustModule> _cameraAdjustModule;

private:
  Task<> InitializeModules();
  Task<> InitializeLocation();
  void Subscribe();
  void Unsubscribe();
  void OnCharacterPositionUpdated();
  void OnClick(const Ref<IClickTarget>& target);
  // Forgets the route and its mark, without telling anyone.
  void ClearRoute();

  float _locationItemVisible = 1;
  float _locationItemInvisible = 0;
  float _locationItemSemitransparent = 0.3f;
  float _locationItemNeighborhoodRange = 2.5f;

  Ref<ILocationService> _locationService;
  Ref<IInteractionProvider> _interactionProvider;
  Ref<ILocationItemsProvider> _locationItemsProvider;
  Ref<Tidewell::LocationTilesModule> _locationTilesModule;
  Ref<ILocation> _location;
  Ref<ILocationGrid> _locationGrid;
  Ref<ILocationGrid> _tilesGrid;
  std::vector<Subscription> _compositeDisposable;
  bool _subscribed = false;
  std::vector<Subscription> _moduleSubscriptions;
  bool _routeInitialized = false;
  std::vector<Ref<ILocationTile>> _routeTiles;
  Ref<ILocationItem> _lastRouteLocationItem;

  STORED(TiledLocationLogicProvider, BaseLocationLogicProvider, _locationItemVisible, _locationItemInvisible,
         _locationItemSemitransparent, _locationItemNeighborhoodRange);
};

}  // namespace Tidewell
