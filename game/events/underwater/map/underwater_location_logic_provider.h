#pragma once

#include <optional>
#include <vector>

#include "base/events/subscription.h"
#include "engine/tween/tween.h"
#include "game/core/configs/asset_uid.h"
#include "game/events/underwater/map/underwater_location_logic.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/expeditions/expedition_logic.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/tiles/tiled_location_logic_provider.h"

namespace Tidewell {

class ICompendiumModule;
class IUnderwaterCloudsConfig;

// The logic of an underwater map: a tiled location explored downwards from the start tile at the top. It keeps the
// diving depth, the deepest tile row that the last uncovering looked at, walks the route drawn on the map and marks
// the item that blocks it just before the fog, and keeps pointers and the camera above what the depth allows.
class UnderwaterLocationLogicProvider : public TiledLocationLogicProvider,
                                        public virtual IUnderwaterLocationLogic,
                                        public virtual IEventLocationLogic,
                                        public virtual IAssetsHolder {
public:
  static constexpr int MAX_DIVING_DEPTH = 1000;
  // Rows of view that pointers and the camera may reach below the depth.
  static constexpr int DIVING_DEPTH_VISUAL_DELTA = 5;

  int DivingDepth() const override { return _divingDepth; }
  Ref<ICompendiumModule> CompendiumModule() const override { return _compendiumModule; }
  bool CanGetWorldPosition() const override { return LocationGrid() != nullptr; }
  Vector2Int ClampPointerPosition(Vector2Int axialPosition) const override;
  std::vector<AssetUid> GetAssets() const override;

  const Ref<IUnderwaterCloudsConfig>& CloudsConfig() const { return _underwaterCloudsConfig; }

  void UpdateDivingDepth(const ILocationTile::Tiles& tiles);

protected:
  Task<> OnRun() override;
  void OnRelease() override;
  Task<> OnInitializeCloudsModule() override;
  Task<> OnInitializeCameraAdjustModule() override;
  Task<> OnInitializeExplosionsModule() override;
  Task<> OnInitializeCharacterModule() override;
  void OnUpdateTiles(const ILocationTile::Tiles& tiles) override;
  void OnPostInitialize() override;
  void OnCloudsCover() override;
  void OnCloudsUncover() override;
  void OnUpdateLocationItem(const Ref<ILocationItem>& item) override;
  void OnPostRemoveLocationItems(const std::vector<Ref<ILocationItem>>& items) override;
  void OnStartCharacterTask(const Ref<ILocationItem>& item) override;
  void TryStartMove(Vector2Int axialPosition) override;
  // Any of the blocking items, at random.
  Ref<ILocationItem> PickRouteLocationItem(const std::vector<Ref<ILocationItem>>& candidates) const override;

private:
  ILocationTile::Tiles TilesOutOfClouds() const;

  AssetReference _cloudsConfigReference;
  bool _cloudsCoverState = false;
  int _divingDepth = 0;
  Ref<ICompendiumModule> _compendiumModule;
  Ref<IUnderwaterCloudsConfig> _underwaterCloudsConfig;

  STORED(UnderwaterLocationLogicProvider, TiledLocationLogicProvider, _cloudsConfigReference);
};

namespace UnderwaterExtensions {
// The world position of the cell (0, depth + delta) of the location's grid, with x at 0.
Vector3 GetDivingDepthPosition(const IUnderwaterLocationLogic& logic, int depthDelta);
}  // namespace UnderwaterExtensions

// The root of an underwater map's scene: it keeps the camera from going deeper than the dive allows.
class UnderwaterLocation final : public ILocation, public virtual ICameraLogic {
public:
  Ref<ICameraLogic> CameraLogic() override { return Ref<ICameraLogic>(this); }
  Positions ClampPosition(const ScrollSettings& scrollSettings, Vector3 currentPosition,
                          Vector3 targetPosition) override;

  STORED(UnderwaterLocation, ILocation);
};

// The underwater grid: rows grow downwards.
class UnderwaterLocationGrid final : public ILocationGrid {
public:
  Vector2Int GetCorrectPosition(Vector2Int position) const override { return {position.X, -position.Y}; }

  STORED(UnderwaterLocationGrid, ILocationGrid);
};

// Follows the fog downwards: each time an uncovering reaches a deeper row, the camera moves most of the way there.
class UnderwaterCameraAdjustModule final : public ICameraAdjustModule {
public:
  static constexpr float AdjustCoefficient = 0.75f;

  Task<> Initialize() override;
  void Release() override { _disposable = {}; }

  void OnCloudsUncovered(const ILocationTile::Tiles& tiles);
  int LowestOpenedTileRow() const { return _lowestOpenedTileRow; }

private:
  static std::optional<Rect> SubmarineRect();

  int _lowestOpenedTileRow = 0;
  Subscription _disposable;
};

// The darkness that covers everything below the diving depth; it follows the depth down.
class UnderwaterBlackoutLocationEffect final : public Component, public virtual ILocationEffect {
public:
  static constexpr float MOVE_DURATION = 1.0f;

  void Initialize() override;
  void Release() override;
  void UpdateEffect(bool force);

private:
  void Subscribe();
  void Unsubscribe() { _compositeDisposable.clear(); }
  void Stop();

  Ref<SceneObject> _body;
  std::vector<Subscription> _compositeDisposable;
  Ref<Tween> _tweener;

  STORED(UnderwaterBlackoutLocationEffect, Component, _body);
};

}  // namespace Tidewell
