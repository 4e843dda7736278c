/*
 * Puts one submarine behind the general character interface of a location. Initialize creates it
 * and records where it starts; afterwards position, task and pivot calls are forwarded to it, and
 * its position changes go out as tile position updates.
 */
#pragma once

#include "game/location/tiles/location_character_module.h"

namespace Tidewell {

class ILocationLogicProvider;
class ISubmarineCharacter;
class IUnderwaterLocationConfig;

// The character module of the underwater map: the player's submarine, sent to tapped water or to work on an item.
class UnderwaterCharacterModule final : public ILocationCharacterModule {
public:
  UnderwaterCharacterModule(Ref<IUnderwaterLocationConfig> locationConfig, Ref<ILocationTilesModule> tilesModule,
                            Ref<ITiledLocationLogic> logic, Ref<ILocationService> locationService,
                            Ref<ILocationItemsProvider> locationItemsProvider);

  Task<> Initialize() override;
  void Release() override;

  // Both start values stay as Initialize recorded them and do not follow the submarine.
  Vector2Int StartCharacterPosition() const override { return _startCharacterPosition; }
  Vector2Int StartTilePosition() const override { return _startPosition; }
  Vector2Int Position() const override;
  // Cell and tile position are one and the same for the submarine.
  Vector2Int TilePosition() const override { return Position(); }
  bool StartTask(Vector2Int axialPosition, bool checkNearest) override;
  bool StartTask(uint32_t itemId, Task<bool>& task) override;
  bool ContainsTask(const Ref<ILocationItem>& item) const override;
  bool IsBusy() const override;
  Ref<IPivot> GetPivot(PivotType type, const std::string& pivotId = {}) const override;

  // Fully shown, and no job for it yet.
  bool CanUseLocationItem(const Ref<ILocationItem>& item) const;
  const Ref<ISubmarineCharacter>& Submarine() const { return _submarineCharacter; }

private:
  void OnCompleteCharacterTask(const Ref<ILocationItem>& item);
  void OnPositionChanged() { _onTilePositionUpdated.Invoke(); }

  Ref<IUnderwaterLocationConfig> _locationConfig;
  Ref<ILocationTilesModule> _locationTilesModule;
  Ref<ITiledLocationLogic> _tiledLocationLogic;
  Ref<ILocationService> _locationService;
  Ref<ILocationItemsProvider> _locationItemsProvider;
  // Null until Initialize has loaded it; without it no submarine is made.
  Ref<ILocationCharacterConfig> _locationCharacterConfig;
  Vector2Int _startPosition;
  Vector2Int _startCharacterPosition;
  // Null until Initialize creates it and again after Release, so check it before use.
  Ref<ISubmarineCharacter> _submarineCharacter;
  Subscription _positionRelay;
};

}  // namespace Tidewell
