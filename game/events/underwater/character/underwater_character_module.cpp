/*
 * Creates the submarine of the current map and passes orders and questions on to it. Initialize
 * loads the map's character config, builds the submarine from it, and places it on the start cell;
 * the StartTask calls then send it to a tapped cell or to work on an item. Until the submarine
 * exists, and again after Release, the calls that need it answer with a refusal, a default
 * position or null.
 */
#include "game/events/underwater/character/underwater_character_module.h"

#include <cmath>

#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/events/underwater/character/submarine_character.h"
#include "game/events/underwater/configs/underwater_configs.h"
#include "game/location/camera/camera_service.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_map_info.h"
#include "game/location/grid/cell_masks.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/tiles/location_tiles_module.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/locations/location_model.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

UnderwaterCharacterModule::UnderwaterCharacterModule(Ref<IUnderwaterLocationConfig> locationConfig,
                                                     Ref<ILocationTilesModule> tilesModule,
                                                     Ref<ITiledLocationLogic> logic,
                                                     Ref<ILocationService> locationService,
                                                     Ref<ILocationItemsProvider> locationItemsProvider)
    : _locationConfig(std::move(locationConfig)),
      _locationTilesModule(std::move(tilesModule)),
      _tiledLocationLogic(std::move(logic)),
      _locationService(std::move(locationService)),
      _locationItemsProvider(std::move(locationItemsProvider)) {}

Task<> UnderwaterCharacterModule::Initialize() {
  // Holds a reference to the module while the coroutine is suspended, so that its members are
  // still there when a load finishes after the last outside owner let go.
  const Ref<UnderwaterCharacterModule> held = this;
  const Ref<ILocationConfig> locationConfig = _locationService->GetLocationConfig();
  const Ref<ILocationModel> model = co_await _locationService->GetOrCreateLocationModel(locationConfig->Uid());
  // A config of another type is logged as missing: the map then has no submarine.
  if (const Ref<ILocationMapConfig> mapConfig = locationConfig->GetMapConfig(model->MapUid()))
    _locationCharacterConfig = co_await TryLoad<ILocationCharacterConfig>(mapConfig->CharacterConfigReference());
  // Reached without a config both when the map has none and when the load gave nothing. The
  // submarine then stays null, which the other methods check for.
  if (!_locationCharacterConfig) {
    Log::Error("Invalid config ILocationCharacterConfig");
    co_return;
  }
  const auto submarine = New<SubmarineCharacter>(_locationCharacterConfig, _tiledLocationLogic,
                                                 Session::Service::TryGet<ICameraService>());
  // Stored before its Initialize is awaited, so calls that arrive during the wait already reach
  // the submarine.
  _submarineCharacter = submarine;
  co_await submarine->Initialize();

  const CharacterStart start = FindCharacterStart(_locationService->Location(), *model, *_locationTilesModule);
  _startPosition = start.StartTile;
  _startCharacterPosition = start.Cell;
  // Subscribed before MoveTo, and after the start positions are set, so a change raised by the
  // first placement is passed on and its listeners can read those positions.
  _positionRelay = submarine->OnChangePositionEvent().Subscribe(this, [this] { OnPositionChanged(); });
  submarine->MoveTo(start.Cell);
}

void UnderwaterCharacterModule::Release() {
  // Listeners go first and the relay next, so nothing that the submarine raises while it is
  // released gets out.
  _onStartTask.Clear();
  _onTilePositionUpdated.Clear();
  _positionRelay = {};
  // The member is null before the submarine's Release runs: a call back into the module finds no
  // submarine, and a second Release skips this step.
  if (const auto submarine = std::exchange(_submarineCharacter, nullptr)) submarine->Release();
  _locationTilesModule = nullptr;
  _tiledLocationLogic = nullptr;
  _locationService = nullptr;
  _locationItemsProvider = nullptr;
  _locationCharacterConfig = nullptr;
  _locationConfig = nullptr;
}

Vector2Int UnderwaterCharacterModule::Position() const {
  return _submarineCharacter ? _submarineCharacter->Position() : Vector2Int{};
}

bool UnderwaterCharacterModule::StartTask(Vector2Int axialPosition, bool checkNearest) {
  if (!_submarineCharacter || !_locationTilesModule) return false;
  if (!_locationTilesModule->PositionIsClickable(axialPosition, checkNearest)) return false;
  // Dropped on return: the caller learns only whether the submarine took the order, not how the
  // move ended.
  Task<bool> move;
  return _submarineCharacter->StartTask(axialPosition, move);
}

bool UnderwaterCharacterModule::StartTask(uint32_t itemId, Task<bool>& task) {
  const auto item = _locationItemsProvider ? _locationItemsProvider->TryGetLocationItem(itemId) : nullptr;
  // The order matters: the submarine is asked last, so an item that is missing, not fully shown or
  // already in its tasks never reaches it.
  if (!item || !_submarineCharacter || !CanUseLocationItem(item) ||
      !_submarineCharacter->StartTask(
          item, Bind(this, [this](Ref<ILocationItem> done) { OnCompleteCharacterTask(done); }), task)) {
    // A refusal hands back a finished task with false, so the caller can await it in either case.
    task = Task<bool>::FromResult(false);
    return false;
  }
  // Raised only once the submarine has accepted the item.
  _onStartTask.Invoke(item);
  return true;
}

bool UnderwaterCharacterModule::CanUseLocationItem(const Ref<ILocationItem>& item) const {
  // An item still fading in, at alpha 0.5 for example, is refused until it reaches 1.
  return item && item->VisibleAlpha() >= 1 && !ContainsTask(item);
}

void UnderwaterCharacterModule::OnCompleteCharacterTask(const Ref<ILocationItem>& item) {
  if (_tiledLocationLogic && item) _tiledLocationLogic->UpdateVisibility({item});
}

bool UnderwaterCharacterModule::ContainsTask(const Ref<ILocationItem>& item) const {
  return _submarineCharacter && _submarineCharacter->ContainsTask(item);
}

bool UnderwaterCharacterModule::IsBusy() const { return _submarineCharacter && _submarineCharacter->IsBusy(); }

Ref<IPivot> UnderwaterCharacterModule::GetPivot(PivotType type, const std::string& pivotId) const {
  return _submarineCharacter ? _submarineCharacter->GetPivot(type, pivotId) : nullptr;
}

}  // namespace Tidewell
