/*
 * Puts the player's walking character on a tiled location and turns taps and item orders into its
 * tasks. Initialize loads the map's character config, builds the character, sends it to its start
 * cell and then updates it on the frame event until Release. Cell orders pass the tiles module's
 * tap check, while item orders by id go through StartItemTask and report their end through a task
 * of bool. Before Initialize has finished, and again after Release, there is no character, and
 * orders are refused.
 */
#include "game/location/tiles/location_character_module.h"

#include <cmath>

#include "base/async/task_source.h"
#include "game/core/application/application_utility.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_map_info.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/tiles/location_character.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/locations/location_model.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

std::vector<AssetUid> LocationCharacterConfig::GetAssets() const {
  return ValidAssets({_viewPrefabReference, _moveSound});
}

std::vector<std::string> LocationCharacterConfig::Validate() const {
  // The move sound may stay unset; a config without it still passes.
  if (_viewPrefabReference.IsSet()) return {};
  return {"_viewPrefabReference: a character needs the figure that walks"};
}

REGISTER_CHECKED_STORED(LocationCharacterConfig);

LocationCharacterModule::LocationCharacterModule(Ref<ILocationTilesModule> tilesModule,
                                                 Ref<ILocationService> locationService,
                                                 Ref<ITiledLocationLogic> location,
                                                 Ref<ILocationItemsProvider> locationItemsProvider)
    : _locationTilesModule(std::move(tilesModule)),
      _locationProvider(std::move(location)),
      _locationService(std::move(locationService)),
      _locationItemsProvider(std::move(locationItemsProvider)) {}

void LocationCharacterModule::OnConstructed() {
  // Without the energy for the work, the character stops.
  _subscriptions.push_back(Message::Location::OutOfEnergy::Subscribe(this, [this] { StopActiveTasks(); }, 0));
  // Other event names are ignored. StopActiveTasks does nothing without a character, so a message
  // that comes before Initialize ends has no effect.
  _subscriptions.push_back(Message::Other::Event::Subscribe(
      this,
      [this](const Message::Other::Event& event) {
        if (event.EventName == "ALL_ENERGY_SPENT") StopActiveTasks();
      },
      0));
}

CharacterStart FindCharacterStart(const Ref<ILocation>& location, const ILocationModel& model,
                                  const ILocationTilesModule& tiles) {
  CharacterStart start;
  // Without a location, a tiles grid or a start cell on it, StartTile keeps its default.
  if (location)
    if (const auto tilesGrid = location->GetLocationGrid(LocationGridType::Tiles))
      if (const auto starts = tilesGrid->GetAxialPositions(LocationCellMask::StartPos); !starts.empty())
        start.StartTile = starts.front();
  start.Cell = model.CharacterPosition();
  // One negative coordinate is enough to count as no saved cell.
  if (start.Cell.X < 0 || start.Cell.Y < 0) {
    const int columns = tiles.TileColumns();
    const int rows = tiles.TileRows();
    // The halves are rounded down: with tiles of 5 by 5 cells and start tile (2, 1), the cell is
    // (2 * 5 + 2, 1 * 5 + 2) = (12, 7).
    start.Cell = {start.StartTile.X * columns + static_cast<int>(std::floor(columns * 0.5)),
                  start.StartTile.Y * rows + static_cast<int>(std::floor(rows * 0.5))};
  }
  return start;
}

Task<> LocationCharacterModule::Initialize() {
  const Ref<ILocationConfig> locationConfig = _locationService->GetLocationConfig();
  const Ref<ILocationModel> model = co_await _locationService->GetOrCreateLocationModel(locationConfig->Uid());
  const Ref<ILocationMapConfig> mapConfig = locationConfig->GetMapConfig(model->MapUid());
  if (mapConfig)
    _locationCharacterConfig = co_await TryLoad<ILocationCharacterConfig>(mapConfig->CharacterConfigReference());
  // A missing map config ends here too, since the character config then stays null. The module
  // goes on without a character and without a frame subscription.
  if (!_locationCharacterConfig) {
    Log::Error("Invalid config ILocationCharacterConfig");
    co_return;
  }
  // Held in a local until its figure is made, so calls that arrive during the wait find no
  // character rather than a half-made one.
  const auto character = New<LocationCharacter>(_locationCharacterConfig, _locationProvider);
  co_await character->Initialize();
  _locationCharacter = character;

  const CharacterStart start = FindCharacterStart(_locationService->Location(), *model, *_locationTilesModule);
  _startPosition = start.StartTile;
  _startCharacterPosition = start.Cell;
  _locationCharacter->MoveTo(start.Cell);
  // Subscribed last, so the first update comes after the character was sent to its start cell.
  _frame = ApplicationUtility::FrameEvent().Subscribe(this, [this] { OnUpdate(); });
}

void LocationCharacterModule::OnUpdate() {
  if (_locationCharacter) _locationCharacter->Update();
}

void LocationCharacterModule::Release() {
  // Tasks are stopped while the location and the items provider are still held. The frame
  // subscription goes before Dispose, so no update reaches a disposed character.
  if (_locationCharacter) _locationCharacter->StopTasks();
  _frame = {};
  _onStartTask.Clear();
  if (_locationCharacter) _locationCharacter->Dispose();
  _locationCharacter = nullptr;
  _locationCharacterConfig = nullptr;
  _locationProvider = nullptr;
  _locationItemsProvider = nullptr;
  _locationService = nullptr;
  _locationTilesModule = nullptr;
  _subscriptions.clear();
}

Vector2Int LocationCharacterModule::Position() const {
  return _locationCharacter ? _locationCharacter->Position() : Vector2Int{};
}

Vector2Int LocationCharacterModule::TilePosition() const {
  return _locationCharacter ? _locationCharacter->TilePosition() : Vector2Int{};
}

void LocationCharacterModule::RaiseTilePositionUpdated() { _onTilePositionUpdated.Invoke(); }

bool LocationCharacterModule::StartTask(Vector2Int axialPosition, bool checkNearest) {
  // Without a character there is nobody to send.
  if (!_locationCharacter || !_locationTilesModule) return false;
  if (!_locationTilesModule->PositionIsClickable(axialPosition, checkNearest)) return false;
  const Action raise = Bind(this, [this] { RaiseTilePositionUpdated(); });
  // One callback serves for both completion and waypoints, so listeners hear of cells on the way
  // and of its end.
  return _locationCharacter->StartTask(axialPosition, raise, raise);
}

bool LocationCharacterModule::StartTask(uint32_t itemId, Task<bool>& task) {
  const TaskSource<bool> source;
  const auto item = _locationItemsProvider ? _locationItemsProvider->TryGetLocationItem(itemId) : nullptr;
  if (!item || !_locationCharacter) {
    task = Task<bool>::FromResult(false);
    return false;
  }
  // Handed out before the start, because a refusal calls the cancel callback inside StartItemTask:
  // the caller then gets false and a task that has already ended false.
  task = source.GetTask();
  const Action raise = Bind(this, [this] { RaiseTilePositionUpdated(); });
  return StartItemTask(
      item,
      [source, raise] {
        source.Complete(true);
        raise();
      },
      [source] { source.Complete(false); }, raise);
}

bool LocationCharacterModule::StartItemTask(const Ref<ILocationItem>& item, std::function<void()> onComplete,
                                            std::function<void()> onCancel, std::function<void()> onWaypointAchieved) {
  // onCancel is copied, not moved, because the refusal branch still has to call it.
  if (!CanUseLocationItem(item) || !_locationCharacter ||
      !_locationCharacter->TryStartTask(item, std::move(onComplete), onCancel, std::move(onWaypointAchieved))) {
    if (onCancel) onCancel();
    return false;
  }
  _onStartTask.Invoke(item);
  return true;
}

bool LocationCharacterModule::CanUseLocationItem(const Ref<ILocationItem>& item) const {
  // A partly faded item, say at alpha 0.5, is refused.
  if (!item || item->VisibleAlpha() < 1) return false;
  // An item already among the character's tasks is refused, so a second order does not queue it
  // twice. Without a character this answers true, and StartItemTask makes that check itself.
  return !_locationCharacter || !_locationCharacter->ContainsTask(item);
}

bool LocationCharacterModule::ContainsTask(const Ref<ILocationItem>& item) const {
  return _locationCharacter && _locationCharacter->ContainsTask(item);
}

bool LocationCharacterModule::IsBusy() const { return _locationCharacter && _locationCharacter->IsBusy(); }

Ref<IPivot> LocationCharacterModule::GetPivot(PivotType, const std::string&) const { return nullptr; }

void LocationCharacterModule::StopActiveTasks() {
  if (_locationCharacter) _locationCharacter->StopTasks();
}

bool LocationCharacterModule::TryStartTask(const Ref<ILocationItem>& item) {
  // Goes straight to the character: unlike StartItemTask, this checks no visibility and raises no
  // start event.
  return _locationCharacter && _locationCharacter->TryStartTask(item);
}

}  // namespace Tidewell
