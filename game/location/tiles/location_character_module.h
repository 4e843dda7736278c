#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/event.h"
#include "base/events/subscription.h"
#include "base/math/vector.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"
#include "game/core/providers/logic_module.h"

namespace Tidewell {

class ILocation;
class ILocationItem;
class ILocationModel;
class ILocationItemsProvider;
class ILocationService;
class ILocationTilesModule;
class IPivot;
class ITiledLocationLogic;
class LocationCharacter;
enum class PivotType;

// Where a map's character starts: the first start tile of the tiles grid, and the cell the record keeps, or the
// middle cell of the start tile while it keeps none.
struct CharacterStart {
  Vector2Int StartTile;
  Vector2Int Cell;
};
CharacterStart FindCharacterStart(const Ref<ILocation>& location, const ILocationModel& model,
                                  const ILocationTilesModule& tiles);

// Names the figure of a map's walking character.
class ILocationCharacterConfig : public virtual IConfig {
public:
  virtual const AssetReference& ViewPrefabReference() const = 0;
  virtual const AssetReference& MoveSound() const = 0;
};

class LocationCharacterConfig final : public BaseConfig, public ILocationCharacterConfig, public IAssetsHolder {
public:
  const AssetReference& ViewPrefabReference() const override { return _viewPrefabReference; }
  const AssetReference& MoveSound() const override { return _moveSound; }
  std::vector<AssetUid> GetAssets() const override;
  std::vector<std::string> Validate() const;

private:
  AssetReference _viewPrefabReference;
  AssetReference _moveSound;

  STORED(LocationCharacterConfig, BaseConfig, _viewPrefabReference, _moveSound);
};

// The player's own figure on a tiled location, and the way to send it to a cell or to an item.
class ILocationCharacterModule : public virtual ILogicModule {
public:
  // An item task has started.
  Event<Ref<ILocationItem>>& OnStartTaskEvent() { return _onStartTask; }
  // The character reached a cell of its way, or the end.
  Event<>& OnTilePositionUpdatedEvent() { return _onTilePositionUpdated; }

  virtual Vector2Int StartCharacterPosition() const = 0;
  virtual Vector2Int StartTilePosition() const = 0;
  // The cell it stands on; (0, 0) without a character.
  virtual Vector2Int Position() const = 0;
  virtual Vector2Int TilePosition() const = 0;
  // Sends it to a cell; false when the cell cannot be tapped, or there is no character.
  virtual bool StartTask(Vector2Int axialPosition, bool checkNearest) = 0;
  // Sends it to work on an item; `task` ends true once the work is done, false when it is refused or cancelled.
  virtual bool StartTask(uint32_t itemId, Task<bool>& task) = 0;
  virtual bool ContainsTask(const Ref<ILocationItem>& item) const = 0;
  // While it walks or works.
  virtual bool IsBusy() const = 0;
  // The character offers none.
  virtual Ref<IPivot> GetPivot(PivotType type, const std::string& pivotId = {}) const = 0;

protected:
  Event<Ref<ILocationItem>> _onStartTask;
  Event<> _onTilePositionUpdated;
};

class LocationCharacterModule final : public ILocationCharacterModule {
public:
  LocationCharacterModule(Ref<ILocationTilesModule> tilesModule, Ref<ILocationService> locationService,
                          Ref<ITiledLocationLogic> location, Ref<ILocationItemsProvider> locationItemsProvider);

  Task<> Initialize() override;
  void Release() override;

  Vector2Int StartCharacterPosition() const override { return _startCharacterPosition; }
  Vector2Int StartTilePosition() const override { return _startPosition; }
  Vector2Int Position() const override;
  Vector2Int TilePosition() const override;
  bool StartTask(Vector2Int axialPosition, bool checkNearest) override;
  bool StartTask(uint32_t itemId, Task<bool>& task) override;
  bool ContainsTask(const Ref<ILocationItem>& item) const override;
  bool IsBusy() const override;
  Ref<IPivot> GetPivot(PivotType type, const std::string& pivotId = {}) const override;

  void StopActiveTasks();
  bool TryStartTask(const Ref<ILocationItem>& item);
  const Ref<LocationCharacter>& Character() const { return _locationCharacter; }

private:
  void OnConstructed() override;
  bool StartItemTask(const Ref<ILocationItem>& item, std::function<void()> onComplete, std::function<void()> onCancel,
                     std::function<void()> onWaypointAchieved);
  bool CanUseLocationItem(const Ref<ILocationItem>& item) const;
  void OnUpdate();
  void RaiseTilePositionUpdated();

  std::vector<Subscription> _subscriptions;
  Subscription _frame;
  Ref<ILocationTilesModule> _locationTilesModule;
  Ref<ITiledLocationLogic> _locationProvider;
  Ref<ILocationService> _locationService;
  Ref<ILocationItemsProvider> _locationItemsProvider;
  Ref<ILocationCharacterConfig> _locationCharacterConfig;
  Ref<LocationCharacter> _locationCharacter;
  Vector2Int _startPosition;
  Vector2Int _startCharacterPosition;
};

}  // namespace Tidewell
