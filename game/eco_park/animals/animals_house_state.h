#pragma once

#include <memory>
#include <vector>

#include "base/async/busy_flag.h"
#include "base/async/cancellation.h"
#include "engine/world/grid.h"
#include "engine/world/tilemap.h"
#include "game/eco_park/animals/animal_configs.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class AnimalsHousePopupModel;
class AnimalsWalkArea;
class IAnimalConfig;
class IAnimalObject;
class ILocationGrid;
class ILocationItemsProvider;
class IPathfinder;
class IUiElementPresenter;
class ItemConsumableConfig;
class Pathfinder;
namespace Message::EcoPark {
struct Rescue;
}

// An animals house of the eco park: its family, its sounds, its popup and the effect that brings a rescued animal.
class AnimalsHouseStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override;

  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& BuyClip() const { return _buyClip; }
  const Ref<AnimalsFamilyConfig>& AnimalsFamilyConfigReference() const { return _animalsFamilyConfigReference; }
  const AssetReference& AnimalsHousePopupReference() const { return _animalsHousePopupReference; }
  const AssetReference& AnimalsRescueEffectReference() const { return _animalsRescueEffectReference; }

  std::vector<std::string> Validate() const;

private:
  Ref<AnimalsFamilyConfig> _animalsFamilyConfigReference;
  AssetReference _clickClip;
  AssetReference _buyClip;
  AssetReference _animalsHousePopupReference;
  AssetReference _animalsRescueEffectReference;

  STORED(AnimalsHouseStateConfig, BaseStateConfig, _animalsFamilyConfigReference, _clickClip, _buyClip,
         _animalsHousePopupReference, _animalsRescueEffectReference);
};

// The house's view, with the walk area and the start cells painted in its template (and never shown).
class AnimalsHouseView final : public ClickableView {
public:
  const std::vector<Vector2Int>& WalkMap() const { return _walkabilityMap; }
  const std::vector<Vector2Int>& StartPositionMap() const { return _startPositionMap; }

  using ClickableView::Initialize;
  // Both maps are made anew each time, so that a second entry lists no cell twice.
  void Initialize(Ref<ILocationGrid> locationGrid, Ref<IPathfinder> pathfinder);

protected:
  void OnInitialize() override;
  void OnRelease() override;

private:
  void CacheMaps();

  Ref<Tilemap> _walkTilemap;
  Ref<Tilemap> _startPositionsTilemap;
  Ref<Grid> _grid;
  std::vector<Vector2Int> _walkabilityMap;  // Without repeats.
  std::vector<Vector2Int> _startPositionMap;
  Ref<ILocationGrid> _locationGrid;
  Ref<IPathfinder> _pathfinder;

  STORED(AnimalsHouseView, ClickableView, _walkTilemap, _startPositionsTilemap, _grid);
};

// An animals house: its rescued animals walk about it, a tap opens its popup, whose button buys the next level, and a
// rescue brings the new animal down with the rescue effect. Its level and its animals are consumable counts.
class AnimalsHouseState final : public BaseState<AnimalsHouseStateConfig, AnimalsHouseView> {
public:
  const std::vector<Ref<IAnimalObject>>& AnimalObjects() const { return _animalObjects; }
  bool WalkabilityGetter(int column, int row) const;
  int CurrentLevel() const;
  int MaxLevel() const;
  // The popup's button. Ignored while an upgrade is being paid.
  Task<> TryUpgrade();

private:
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  Ref<AnimalsHousePopupModel> CreateAnimalsHousePopupModel();
  void OnExit() override;

  void OnMessage(const Message::EcoPark::Rescue& message);
  Task<> StartRescue(Ref<IAnimalConfig> animal);
  Task<> InitializeAnimals();
  Task<> AddAnimal(Ref<IAnimalConfig> animal);
  Task<> AddAnimal(Ref<IAnimalConfig> animal, Vector2Int cell);
  Vector2Int TakeStartCell();
  void ReleaseAnimals();
  void RefreshCoveredCells() const;
  void OnViewClick();

  Ref<IUiElementPresenter> _animalsHousePopupPresenter;
  Ref<AnimalsFamilyConfig> _animalsFamilyConfig;
  std::vector<Ref<IAnimalConfig>> _animalsConfigs;
  Ref<ItemConsumableConfig> _levelConsumableConfig;
  Ref<Pathfinder> _pathfinder;
  Ref<ILocationItemsProvider> _locationItemsProvider;
  Ref<ILocationGrid> _locationGrid;
  std::vector<Ref<IAnimalObject>> _animalObjects;
  std::vector<Vector2Int> _dimension;
  std::vector<Vector2Int> _walkMap;
  std::vector<Vector2Int> _startPositionMap;
  std::shared_ptr<AnimalsWalkArea> _walkArea;
  CancellationSource _cancellationTokenSource;
  BusyFlag _upgrading;
};

}  // namespace Tidewell
