/*
 * Turns requests to sail, or to work on an item, into searched paths that SubmarineCharacterView
 * plays. Both kinds of task search for a way, let ProcessPath decide how much of it is shown,
 * await view->Move and then call UpdateViewPosition, which records the cell reached. Item jobs go
 * through _actionsQueue and are listed in _actionTasks, while a plain move sits in _moveTask.
 * Initialize has to create the view before a sail can play, and the coroutines test _released
 * after a search because Release may have run meanwhile.
 */
#include "game/events/underwater/character/submarine_character.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/events/underwater/character/submarine_character_view.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/pathfinding/pathfinder.h"
#include "game/location/tiles/location_character_module.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/pivots/pivot.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// Item jobs.

SubmarineCharacter::LocationItemTask::LocationItemTask(Ref<ITiledLocationLogic> logic,
                                                       Ref<SubmarineCharacter> submarine, Ref<ILocationItem> item)
    : _tiledLocationLogic(std::move(logic)),
      _submarineCharacter(std::move(submarine)),
      _locationItemPosition(item->Model()->AxialPosition()),
      _locationItem(std::move(item)) {
  const auto tiles = _tiledLocationLogic ? _tiledLocationLogic->LocationTilesModule() : nullptr;
  if (!tiles) return;
  // The cell was read before item was moved into _locationItem, an order set by the member
  // declarations. An item at (4, 7) gives (3, 7), (4, 6), (5, 7) and (4, 8), less those without a
  // tile or not walkable.
  const Vector2Int at = _locationItemPosition;
  // Left, up, right, down: the sides from which the submarine works on it.
  for (const Vector2Int side : {Vector2Int{at.X - 1, at.Y}, {at.X, at.Y - 1}, {at.X + 1, at.Y}, {at.X, at.Y + 1}})
    if (tiles->GetTileByPosition(side) && tiles->IsWalkable(side)) _targetPositions.push_back(side);
}

// Goes by the recorded cell, not by where the figure is drawn, so UpdateViewPosition has to run
// first.
bool SubmarineCharacter::LocationItemTask::CheckTargetDistance() const {
  return std::ranges::find(_targetPositions, _submarineCharacter->Position()) != _targetPositions.end();
}

Task<bool> SubmarineCharacter::LocationItemTask::Execute() {
  const Ref<LocationItemTask> held = this;
  const Ref<SubmarineCharacter> submarine = _submarineCharacter;
  if (_targetPositions.empty() || !submarine->_pathfinder) co_return false;
  // The start is read when the job's turn comes, since earlier jobs may have moved the submarine
  // after this one was queued.
  const Ref<IPathResult> found =
      co_await submarine->_pathfinder->FindAnyPath(submarine->GetViewPosition(), _targetPositions);
  if (found->Status() != PathfindingTaskStatus::Success || submarine->_released) co_return false;
  const SubmarinePath path = submarine->ProcessPath(found->Path());
  const Ref<SubmarineCharacterView> view = submarine->View();
  if (!view) co_return false;
  const bool arrived = co_await view->Move(path.Mode, path.Positions);
  // Needed after a sail that was cut off too, because the check below reads the recorded cell.
  submarine->UpdateViewPosition();
  // Cut off on the way, it works only from beside the item.
  if (!arrived && !CheckTargetDistance()) co_return false;
  if (!Alive(view)) co_return false;
  co_return co_await view->Action(
      CalculateDirection(submarine->Position(), _locationItemPosition, false, SubmarineDirection::Left));
}

// Moves.

SubmarineCharacter::MoveTask::MoveTask(Vector2Int sourcePosition, Vector2Int targetPosition,
                                       Ref<SubmarineCharacter> submarine)
    : _targetPosition(targetPosition), _sourcePosition(sourcePosition), _submarineCharacter(std::move(submarine)) {}

// During the search the mode is still None, so the cancel goes through and Execute starts no sail.
// Once a way with a fade or jump is chosen this does nothing, and the sail lasts until the view
// gets another one or is released.
void SubmarineCharacter::MoveTask::Cancel() {
  if (_path.Mode != SubmarineTeleport::None) return;
  if (const auto& view = _submarineCharacter->View()) view->Stop();
  if (const auto source = std::exchange(_cancellationTokenSource, std::nullopt)) source->Cancel();
}

Task<bool> SubmarineCharacter::MoveTask::Execute() {
  const Ref<MoveTask> held = this;
  const Ref<SubmarineCharacter> submarine = _submarineCharacter;
  // Execute asks this local copy after the search, as Cancel may have emptied the member by then;
  // the two share their state.
  const CancellationSource source;
  _cancellationTokenSource = source;
  bool result = false;
  if (submarine->_pathfinder) {
    const Ref<IPathResult> found = co_await submarine->_pathfinder->FindPath(_sourcePosition, _targetPosition);
    const Ref<SubmarineCharacterView> view = submarine->View();
    if (found->Status() == PathfindingTaskStatus::Success && !source.IsCancelled() && !submarine->_released && view) {
      _path = submarine->ProcessPath(found->Path());
      result = co_await view->Move(_path.Mode, _path.Positions);
      submarine->UpdateViewPosition();
    }
  }
  _cancellationTokenSource.reset();
  co_return result;
}

// The submarine.

SubmarineCharacter::SubmarineCharacter(Ref<ILocationCharacterConfig> characterConfig, Ref<ITiledLocationLogic> logic,
                                       Ref<ICameraService> cameraService)
    : _characterConfig(std::move(characterConfig)),
      _cameraService(std::move(cameraService)),
      _tiledLocationLogic(std::move(logic)),
      _model(New<SubmarineCharacterModel>()),
      _actionsQueue(New<AwaitableOperationQueue>()) {}

// The submarine owns the model, so the callbacks hold it weakly; a strong hold would keep both
// alive for good.
void SubmarineCharacter::OnConstructed() {
  const Weak<SubmarineCharacter> self(this);
  _model->ConvertToWorld = [self](const std::vector<Vector2Int>& path) {
    const auto submarine = self.Lock();
    return submarine ? submarine->ConvertToWorld(path) : std::vector<Vector3>{};
  };
  _model->Position = [self] {
    const auto submarine = self.Lock();
    return submarine ? submarine->GetViewPosition() : Vector2Int{};
  };
  _model->CalculateDirection = &SubmarineCharacter::CalculateDirection;
  // The search runs on a worker: it reads only the tiles' walkability words, which it shares.
  const auto tiles = _tiledLocationLogic ? _tiledLocationLogic->LocationTilesModule() : nullptr;
  WalkabilityTest walkable = [walkability = tiles ? tiles->Walkability() : nullptr](int column, int row) {
    return walkability && walkability->IsWalkable({column, row}, LocationWalkabilityFlags::LockedOnlyFlags);
  };
  // With diagonals off, neighbouring cells of a way differ in one coordinate only, which is what
  // Manhattan distance counts.
  _pathfinder = New<Tidewell::Pathfinder>(
      std::move(walkable), PathfinderParameters{.Formula = HeuristicFormula::Manhattan, .Diagonals = false},
      _cancellationTokenSource.Token());
}

SubmarineCharacter::~SubmarineCharacter() = default;

bool SubmarineCharacter::IsWalkable(int column, int row) const {
  const auto tiles = _tiledLocationLogic ? _tiledLocationLogic->LocationTilesModule() : nullptr;
  return tiles && tiles->IsWalkable({column, row}, nullptr, LocationWalkabilityFlags::LockedOnlyFlags);
}

// A plain move doesn't count. After Release the queue is gone and the answer is false, so
// StartTask tests _released as well.
bool SubmarineCharacter::IsBusy() const { return _actionsQueue && _actionsQueue->Any(); }

Task<> SubmarineCharacter::Initialize() {
  const Ref<SubmarineCharacter> held = this;
  const Ref<SceneObject> instance = co_await CustomInstantiate(_characterConfig->ViewPrefabReference(), nullptr, true);
  const Ref<SubmarineCharacterView> view =
      instance ? instance->GetComponentInChildren<SubmarineCharacterView>() : nullptr;
  if (!view) {
    if (instance) instance->Destroy();
    Log::Error("Invalid view for submarine " + _characterConfig->Uid());
    throw CancelledError();
  }
  _view = view;
  co_await view->Initialize(_model, _characterConfig->MoveSound());
  if (!_tiledLocationLogic) co_return;
  if (const auto container = _tiledLocationLogic->CharacterContainer()) view->Owner()->SetParent(container);
  view->Owner()->SetPosition(_tiledLocationLogic->GetWorldPosition(_position));
}

void SubmarineCharacter::Release() {
  // Set first, so that a coroutine woken by the steps below sees the release.
  _released = true;
  _cancellationTokenSource.Cancel();
  if (const auto pathfinder = std::exchange(_pathfinder, nullptr)) pathfinder->Dispose();
  if (const auto queue = std::exchange(_actionsQueue, nullptr)) queue->Dispose();
  _actionTasks.clear();
  // Has to come before _view is taken, because Cancel stops the sail through View(). A sail that
  // ignores Cancel is ended by view->Release, which kills its sequence.
  if (const auto move = std::exchange(_moveTask, nullptr)) move->Cancel();
  if (const auto view = std::exchange(_view, nullptr)) {
    view->Release();
    if (const auto owner = view->Owner()) owner->Destroy();
  }
  _onChangePosition.Clear();
  // The map's logic holds this submarine: let go of it in turn.
  _tiledLocationLogic = nullptr;
  _cameraService = nullptr;
}

Vector2Int SubmarineCharacter::GetViewPosition() const {
  if (!_view || !_tiledLocationLogic || !Alive(_view)) return {};
  return _tiledLocationLogic->GetLocationTilePosition(_view->Owner()->Position());
}

void SubmarineCharacter::UpdateViewPosition() {
  // Repeats the tests of GetViewPosition, so that its fallback (0, 0) is not recorded as a real
  // cell.
  if (!_view || !_tiledLocationLogic || !Alive(_view)) return;
  const Vector2Int position = GetViewPosition();
  if (position == _position) return;
  _position = position;
  _onChangePosition.Invoke();
}

// Gives one point for each cell, in the same order; the view relies on this when it matches
// waypoint indices to cells.
std::vector<Vector3> SubmarineCharacter::ConvertToWorld(const std::vector<Vector2Int>& path) const {
  std::vector<Vector3> points;
  points.reserve(path.size());
  for (const Vector2Int position : path)
    points.push_back(_tiledLocationLogic ? _tiledLocationLogic->GetWorldPosition(position) : Vector3{});
  return points;
}

std::function<bool(Vector3)> SubmarineCharacter::VisibleTest() const {
  const Ref<Camera> camera = _cameraService ? _cameraService->GetWorldCamera() : nullptr;
  if (!camera) return nullptr;
  const Rect seen = GetWorldRect(*camera, 0);
  return [seen](Vector3 point) { return seen.Contains(Vector2{point.X, point.Y}); };
}

SubmarinePath SubmarineCharacter::ProcessPath(const std::optional<std::vector<Vector2Int>>& path) const {
  if (!path || path->empty()) return {};
  // A path of the own cell alone leaves nothing here. Move then answers true at once, and an item
  // job already in place goes straight on to its work.
  std::vector<Vector2Int> rest(path->begin() + 1, path->end());
  const auto visible = VisibleTest();
  if (rest.size() < 2 || !visible) return {SubmarineTeleport::None, std::move(rest)};
  const std::vector<Vector3> world = ConvertToWorld(rest);
  const auto first = std::ranges::find_if(world, visible);
  // No point of the way is on screen, so the figure appears on the last cell.
  if (first == world.end()) return {SubmarineTeleport::EndOnly, {rest.back()}};
  // If the first visible point of five is at index 2, cells 2, 3 and 4 are sailed and the two
  // before them skipped.
  if (first != world.begin()) return {SubmarineTeleport::EndOnly, {rest.begin() + (first - world.begin()), rest.end()}};
  // Six cells a to f become a, b, e, f, while five are sailed whole. The view's Both case reads
  // the first two and the last two.
  if (rest.size() > TELEPORT_PATH_LENGTH)
    return {SubmarineTeleport::Both, {rest[0], rest[1], rest[rest.size() - 2], rest.back()}};
  return {SubmarineTeleport::None, std::move(rest)};
}

// With horizontalOnly, column 3 to 5 gives Right, and an unchanged column gives current back.
// Otherwise current is not used and a differing row decides, with rows growing downwards: (2, 3)
// to (4, 4) is Down. Equal cells give Up.
SubmarineDirection SubmarineCharacter::CalculateDirection(Vector2Int from, Vector2Int to, bool horizontalOnly,
                                                          SubmarineDirection current) {
  const auto horizontal = [&] { return from.X < to.X ? SubmarineDirection::Right : SubmarineDirection::Left; };
  if (horizontalOnly) return from.X == to.X ? current : horizontal();
  if (from.X != to.X && from.Y == to.Y) return horizontal();
  return from.Y < to.Y ? SubmarineDirection::Down : SubmarineDirection::Up;
}

bool SubmarineCharacter::StartTask(Vector2Int targetPosition, Task<bool>& task) {
  if (IsBusy() || _released) {
    task = Task<bool>::FromResult(false);
    return false;
  }
  // A sail that can be stopped halts before the new start is read, so the search begins where the
  // figure rests.
  if (const auto current = std::exchange(_moveTask, nullptr)) current->Cancel();
  const auto move = New<MoveTask>(GetViewPosition(), targetPosition, Ref<SubmarineCharacter>(this));
  _moveTask = move;
  task = move->Execute();
  return true;
}

bool SubmarineCharacter::StartTask(const Ref<ILocationItem>& item, std::function<void(Ref<ILocationItem>)> onComplete,
                                   Task<bool>& task) {
  // Being busy is no reason to refuse here, but a second job on the same item is.
  if (!item || ContainsTask(item) || _released) {
    task = Task<bool>::FromResult(false);
    return false;
  }
  // With _moveTask cleared, a later request finds no old move whose Cancel would stop the view
  // under a running job.
  if (const auto current = std::exchange(_moveTask, nullptr)) current->Cancel();
  const auto job = New<LocationItemTask>(_tiledLocationLogic, Ref<SubmarineCharacter>(this), item);
  task = QueueItemTask(job, std::move(onComplete));
  return true;
}

Task<bool> SubmarineCharacter::QueueItemTask(Ref<LocationItemTask> task,
                                             std::function<void(Ref<ILocationItem>)> onComplete) {
  const Ref<SubmarineCharacter> held = this;
  if (!_actionsQueue) co_return false;  // Released.
  // Listed before it waits in the queue, so that ContainsTask covers it from now on.
  _actionTasks.push_back(task);
  const auto result = std::make_shared<bool>(false);
  // The lambda takes itself by value, so its captures live in the coroutine's frame and outlast
  // the closure given to the queue.
  co_await _actionsQueue->Execute([self = Ref<SubmarineCharacter>(this), task, onComplete, result](
                                      this auto) -> Task<> { co_await self->RunItemTask(task, onComplete, result); });
  // A job dropped from the queue never ran: it leaves the set all the same.
  std::erase(_actionTasks, task);
  co_return *result;
}

Task<> SubmarineCharacter::RunItemTask(Ref<LocationItemTask> task, std::function<void(Ref<ILocationItem>)> onComplete,
                                       std::shared_ptr<bool> result) {
  const Ref<SubmarineCharacter> held = this;
  const Task<bool> run = task->Execute();
  // Waits without throwing, so that the steps below run after a failed job too.
  co_await run.Settled();
  *result = run.IsSucceeded() && run.Result();
  // Removed before the callback, so that the callback can ask for another job on the same item.
  std::erase(_actionTasks, task);
  if (onComplete) onComplete(task->LocationItem());
  if (!run.IsSucceeded()) run.Result();  // a failure goes on to the queue, which logs it
}

// Places the submarine without a search, a sail or the position event.
void SubmarineCharacter::MoveTo(Vector2Int position) {
  _position = position;
  if (_view && _tiledLocationLogic && Alive(_view))
    _view->Owner()->SetPosition(_tiledLocationLogic->GetWorldPosition(position));
}

bool SubmarineCharacter::ContainsTask(const Ref<ILocationItem>& item) const {
  return std::ranges::any_of(_actionTasks, [&](const auto& task) { return task->LocationItem() == item; });
}

Ref<IPivot> SubmarineCharacter::GetPivot(PivotType type, const std::string& pivotId) const {
  return _view && Alive(_view) ? _view->GetPivot(type, pivotId) : nullptr;
}

std::optional<Rect> SubmarineCharacter::WorldRect() const {
  return _view && Alive(_view) ? _view->WorldRect() : std::nullopt;
}

}  // namespace Tidewell
