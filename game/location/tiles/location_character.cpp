/*
 * Runs a character's errands on a tiled location, one at a time and in the order they were queued.
 * Each ActionTask finds a path to a cell or to the border of an item, has the view walk it and,
 * for an item, play the action. Update starts the next task when none is current and then reads
 * the character's cell back from the view. A task ends by Complete or Cancel, which run its
 * callbacks and then Reset it; a null _character is how its suspended coroutines learn that it has
 * ended.
 */
#include "game/location/tiles/location_character.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/location/pathfinding/pathfinder.h"
#include "game/location/tiles/location_character_module.h"
#include "game/location/tiles/location_character_view.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {
namespace {

// X decides and Y only breaks ties: (1,5) comes before (2,0). Over a full rectangle of cells the
// least and the greatest are thus opposite corners, which CollectItemTargets relies on.
bool Less(Vector2Int left, Vector2Int right) { return left.X != right.X ? left.X < right.X : left.Y < right.Y; }

}  // namespace

// Tasks.

LocationCharacter::ActionTask::ActionTask(Ref<ITiledLocationLogic> location, Ref<ILocationCharacter> character,
                                          Ref<ILocationItem> item, Callback onWaypointAchieved)
    : _character(std::move(character)),
      _locationProvider(std::move(location)),
      _locationItem(std::move(item)),
      _onWaypointAchieved(std::move(onWaypointAchieved)) {
  CollectItemTargets();
}

LocationCharacter::ActionTask::ActionTask(Ref<ITiledLocationLogic> location, Ref<ILocationCharacter> character,
                                          Vector2Int cell, Callback onWaypointAchieved)
    : _character(std::move(character)),
      _locationProvider(std::move(location)),
      _targetPositions{cell},
      _onWaypointAchieved(std::move(onWaypointAchieved)) {
  // The goal and the character's own cell are let through whatever their walkability, so a path
  // can begin and end there.
  _ignoreHashList = std::make_shared<const std::unordered_set<uint32_t>>(
      std::unordered_set<uint32_t>{GetAxialPositionHash(cell), GetAxialPositionHash(_character->Position())});
}

// The cells along the border of the item's tiles, as far as its footprint reaches: it is worked on from there.
void LocationCharacter::ActionTask::CollectItemTargets() {
  std::unordered_set<uint32_t> ignore{GetAxialPositionHash(_character->Position())};
  const auto tilesModule = _locationProvider ? _locationProvider->LocationTilesModule() : nullptr;
  ILocationTile::Tiles tiles;
  if (_locationItem && tilesModule && tilesModule->TryGetTiles(_locationItem, tiles) && !tiles.empty()) {
    Vector2Int tileMin = tiles.front()->Position();
    Vector2Int tileMax = tileMin;
    for (const auto& tile : tiles) {
      if (Less(tile->Position(), tileMin)) tileMin = tile->Position();
      if (Less(tileMax, tile->Position())) tileMax = tile->Position();
    }
    std::vector<Vector2Int> cells;
    for (const auto& tile : tiles) {
      const bool perimeter = tile->Row() == tileMin.Y || tile->Row() == tileMax.Y || tile->Column() == tileMin.X ||
                             tile->Column() == tileMax.X;
      // Inner tiles cannot hold a border cell, so only the outer ones give up their cells.
      if (perimeter) std::ranges::copy(tile->LocationItemTiles(), std::back_inserter(cells));
    }
    if (!cells.empty()) {
      const Vector2Int min = *std::ranges::min_element(cells, Less);
      const Vector2Int size = _locationItem->Dimensions();
      // The last cell of the footprint, inclusive: from (3,4) with a size of 2 by 3 it is (4,6).
      const Vector2Int max{min.X + size.X - 1, min.Y + size.Y - 1};
      for (const Vector2Int cell : cells) {
        // Keeps the footprint's outline and drops its inside, as well as cells of the border tiles
        // beyond it. A 3 by 3 item from (0,0) keeps eight cells and loses (1,1).
        const bool keep = ((cell.Y == min.Y || cell.Y == max.Y) && cell.X <= max.X) ||
                          ((cell.X == min.X || cell.X == max.X) && cell.Y <= max.Y);
        if (!keep) continue;
        _targetPositions.push_back(cell);
        // The search must be able to enter a target cell even where the item itself makes it
        // unwalkable.
        ignore.insert(GetAxialPositionHash(cell));
      }
    }
  }
  _ignoreHashList = std::make_shared<const std::unordered_set<uint32_t>>(std::move(ignore));
}

void LocationCharacter::ActionTask::AddOnComplete(Callback callback) {
  if (callback) _onComplete.push_back(std::move(callback));
}

void LocationCharacter::ActionTask::AddOnCancel(Callback callback) {
  if (callback) _onCancel.push_back(std::move(callback));
}

bool LocationCharacter::ActionTask::CanInterrupt() const {
  // Work on an item is never given up for a new order; a plain walk is, if the view agrees.
  if (_locationItem || _inAction) return false;
  const auto view = _character ? _character->View() : nullptr;
  return !view || view->CanInterrupt();
}

Task<> LocationCharacter::ActionTask::Start() {
  if (!_character || !_locationProvider) co_return;
  // The search reads only what it is handed: the cells to let through, and the tiles' walkability.
  const auto tilesModule = _locationProvider->LocationTilesModule();
  // Captures the shared list and the walkability, not the task, so a search that is still running
  // is unaffected when Reset drops the task's own references.
  WalkabilityTest walkable = [ignore = _ignoreHashList,
                              walkability = tilesModule ? tilesModule->Walkability() : nullptr](int column, int row) {
    if (!ignore || ignore->contains(GetAxialPositionHash({column, row}))) return true;
    return walkability && walkability->IsWalkable({column, row}, LocationWalkabilityFlags::LockedOnlyFlags);
  };
  _pathFinder = New<Pathfinder>(std::move(walkable), PathfinderParameters{}, _cancellationTokenSource.Token());
  const Ref<IPathResult> result = co_await _pathFinder->FindAnyPath(_character->Position(), _targetPositions);
  co_await OnPathResult(result);
}

Task<> LocationCharacter::ActionTask::OnPathResult(Ref<IPathResult> result) {
  // The task may have been reset while the search was suspended; its callbacks have run by then,
  // so there is nothing left to report.
  if (!_locationProvider || !_character) co_return;
  if (result->Status() == PathfindingTaskStatus::Success) {
    _path = *result->Path();
    co_await StartMove();
    co_return;
  }
  const auto tilesModule = _locationProvider->LocationTilesModule();
  if (!tilesModule) {
    Cancel();
    co_return;
  }
  // Out of reach: a target on another open tile is jumped to.
  const Vector2Int position = _character->Position();
  const Ref<ILocationTile> ownTile = tilesModule->GetTileByDimensions(position);
  const auto target = std::ranges::find_if(_targetPositions, [&](Vector2Int cell) {
    const auto tile = tilesModule->GetTileByDimensions(cell);
    return tile && tile->IsClickable();
  });
  // With no open target, or with one on the tile the character already stands on, there is no jump
  // and the task is cancelled.
  if (target == _targetPositions.end() || tilesModule->GetTileByDimensions(*target) == ownTile) {
    Cancel();
    co_return;
  }
  // The path of a jump is just its two ends, and the flag tells the view not to walk it.
  _path = {position, *target};
  _teleportForced = true;
  co_await StartMove();
}

Task<> LocationCharacter::ActionTask::StartMove() {
  const auto view = _character ? _character->View() : nullptr;
  if (!view) {
    Cancel();
    co_return;
  }
  const Task<> walk = view->StartMove(_path, _teleportForced, [callback = _onWaypointAchieved] {
    if (callback) callback();
  });
  // Waits for the walk to end without taking its result yet. The result is taken only after the
  // check for a stopped task, so the outcome of a stopped walk is not looked at.
  co_await walk.Settled();
  // A task that was stopped meanwhile, as when the player sends the character elsewhere, just ends.
  if (!_character) co_return;
  walk.Result();
  if (_locationItem)
    co_await StartAction();
  else
    Complete();
}

Task<> LocationCharacter::ActionTask::StartAction() {
  const auto view = _character ? _character->View() : nullptr;
  if (!view) {
    Cancel();
    co_return;
  }
  _inAction = true;
  co_await view->StartAction(_locationItem);
  // Stopping the task during the action has already run the cancel callbacks, so completion must
  // not follow.
  if (_character) Complete();
}

void LocationCharacter::ActionTask::Complete() {
  // Runs over a copy, since a callback may stop this very task, and the Reset that follows from it
  // clears the list. The callbacks come before Reset because they still ask the task for its item.
  for (const auto& callback : std::vector(_onComplete)) callback();
  Reset();
}

void LocationCharacter::ActionTask::Cancel() {
  for (const auto& callback : std::vector(_onCancel)) callback();
  Reset();
}

void LocationCharacter::ActionTask::Reset() {
  // Makes a second Complete or Cancel harmless: the callback lists are empty by then and the rest
  // was released the first time.
  if (!_character) return;
  _cancellationTokenSource.Cancel();
  _onComplete.clear();
  _onCancel.clear();
  if (_pathFinder) _pathFinder->Dispose();
  _pathFinder = nullptr;
  _path.clear();
  _character = nullptr;
  _locationProvider = nullptr;
  _locationItem = nullptr;
  _ignoreHashList = nullptr;
  _targetPositions.clear();
  _inAction = false;
}

// The character.

LocationCharacter::LocationCharacter(Ref<ILocationCharacterConfig> config, Ref<ITiledLocationLogic> location)
    : _characterConfig(std::move(config)), _locationProvider(std::move(location)) {}

Task<> LocationCharacter::Initialize() {
  const Ref<SceneObject> instance = co_await CustomInstantiate(_characterConfig->ViewPrefabReference(), nullptr, true);
  Ref<LocationCharacterView> view = instance ? instance->GetComponentInChildren<LocationCharacterView>() : nullptr;
  if (!view) {
    // A prefab without the view is of no use here, so its instance is destroyed before the error
    // leaves and does not stay in the scene.
    if (instance) instance->Destroy();
    Log::Error("Invalid view for item " + _characterConfig->Uid());
    throw CancelledError();
  }
  _view = view;
  _view->Initialize(_locationProvider);
  if (const auto container = _locationProvider->CharacterContainer()) _view->Owner()->SetParent(container);
  // Uses the cell that a MoveTo made before the view existed has recorded.
  _view->Owner()->SetPosition(_locationProvider->GetWorldPosition(_position));
}

Ref<ILocationCharacterView> LocationCharacter::View() const { return _view; }

void LocationCharacter::RefreshPosition() {
  if (!_view || !_locationProvider) return;
  const Vector3 world = _view->Owner()->Position();
  // The view's place in the world is what counts while it walks; the cell and the tile are derived
  // from it.
  _position = _locationProvider->GetLocationPosition(world);
  _tilePosition = _locationProvider->GetLocationTilePosition(world);
}

void LocationCharacter::Update() {
  if (!_view) return;
  if (!_currentTask && !_tasks.empty()) {
    _currentTask = _tasks.front();
    _tasks.pop_front();
    // Added before Start, so that a task which ends at once still clears _currentTask. They come
    // after the caller's own callbacks, which therefore run while this task is still the current
    // one.
    _currentTask->AddOnComplete(Bind(this, [this] { OnTaskComplete(); }));
    _currentTask->AddOnCancel(Bind(this, [this] { OnTaskCancel(); }));
    _currentTask->Start().Forget();
  }
  RefreshPosition();
}

void LocationCharacter::OnTaskComplete() {
  // Already null when a caller's callback has stopped the tasks, for instance by ordering a new
  // walk from its completion.
  if (!_currentTask) return;
  const Ref<ILocationItem> item = _currentTask->LocationItem();
  _currentTask = nullptr;
  if (!item || !_locationProvider) return;
  const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
  // The finished work may have removed the item, so only one the provider still knows is
  // refreshed.
  if (items && items->TryGetLocationItem(item->ItemId())) _locationProvider->UpdateVisibility({item});
}

void LocationCharacter::OnTaskCancel() {
  if (!_currentTask) return;
  const Ref<ILocationItem> item = _currentTask->LocationItem();
  _currentTask = nullptr;
  if (item && _locationProvider) _locationProvider->UpdateVisibility({item});
}

void LocationCharacter::MoveTo(Vector2Int cell) {
  // Comes before the new cell is set, so that no running walk goes on from the old place.
  StopTasks();
  _position = cell;
  if (_view && _locationProvider) _view->Owner()->SetPosition(_locationProvider->GetWorldPosition(cell));
}

bool LocationCharacter::StartTask(Vector2Int cell, Callback onComplete, Callback onWaypointAchieved) {
  // All or nothing: if one task cannot be interrupted, none is stopped and the new walk waits at
  // the end of the queue.
  if (CanStopTasks()) StopTasks();
  const auto task =
      New<ActionTask>(_locationProvider, Ref<ILocationCharacter>(this), cell, std::move(onWaypointAchieved));
  task->AddOnComplete(std::move(onComplete));
  _tasks.push_back(task);
  return true;
}

bool LocationCharacter::TryStartTask(const Ref<ILocationItem>& item, Callback onComplete, Callback onCancel,
                                     Callback onWaypointAchieved) {
  // An item is queued once at a time. On refusal neither callback is kept, so neither will be
  // called.
  if (ContainsTask(item)) return false;
  const auto task =
      New<ActionTask>(_locationProvider, Ref<ILocationCharacter>(this), item, std::move(onWaypointAchieved));
  task->AddOnComplete(std::move(onComplete));
  task->AddOnCancel(std::move(onCancel));
  _tasks.push_back(task);
  return true;
}

bool LocationCharacter::CanStopTasks() const {
  if (_currentTask && !_currentTask->CanInterrupt()) return false;
  return std::ranges::all_of(_tasks, [](const auto& task) { return task->CanInterrupt(); });
}

bool LocationCharacter::ContainsTask(const Ref<ILocationItem>& item) const {
  if (!item) return false;
  if (_currentTask && _currentTask->LocationItem() == item) return true;
  return std::ranges::any_of(_tasks, [&](const auto& task) { return task->LocationItem() == item; });
}

void LocationCharacter::StopTasks() {
  // The queue is emptied first, so a task added by a cancel callback lands in the new queue and is
  // not cancelled by this loop.
  for (const auto& task : std::exchange(_tasks, {})) {
    // Read before Cancel, which makes the task forget its item.
    const Ref<ILocationItem> item = task->LocationItem();
    task->Cancel();
    ResetLocationItem(item);
  }
  // Holds its own reference, because cancelling runs OnTaskCancel, which clears _currentTask.
  if (const Ref<ActionTask> current = _currentTask) {
    const Ref<ILocationItem> item = current->LocationItem();
    current->Cancel();
    ResetLocationItem(item);
  }
  _currentTask = nullptr;
}

void LocationCharacter::ResetLocationItem(const Ref<ILocationItem>& item) const {
  if (!item || !_locationProvider) return;
  // Gives the item back the alpha the location wants for it, whatever it was set to while the task
  // was waiting or under way.
  item->SetVisibleAlpha(_locationProvider->GetLocationItemVisibility(item));
  _locationProvider->UpdateVisibility({item});
}

void LocationCharacter::Dispose() {
  _onChangePosition.Clear();
  if (_view) {
    _view->Dispose();
    if (const auto owner = _view->Owner()) owner->Destroy();
    // Without a view Update returns at once, so no further task is started.
    _view = nullptr;
  }
  _tasks.clear();
  _locationProvider = nullptr;
}

}  // namespace Tidewell
