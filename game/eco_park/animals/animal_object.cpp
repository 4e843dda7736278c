/*
 * Walks rescued animals about their house and shares their cells with the path finder's worker.
 * Entering the animator's walk state calls the adapter's TryWalk, which reaches AnimalObject
 * through the function stored in the shared model; the object then picks a cell, awaits a path and
 * tweens along it. Facing and the end of a walk travel back as model events, which the adapter
 * turns into animator parameters. AnimalsWalkArea keeps its cell maps fixed after construction,
 * while cover flags and animal cells are atomics that change under the reader. An object has to be
 * initialized before it walks, and Release ends its walking.
 */
#include "game/eco_park/animals/animal_object.h"

#include <algorithm>
#include <cmath>

#include "base/async/task_source.h"
#include "base/diagnostics/errors.h"
#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/application/application_utility.h"
#include "game/core/collections/random_picks.h"
#include "game/eco_park/animals/animal_configs.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/grid/location_grid.h"
#include "game/location/pathfinding/pathfinder.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

REGISTER_STORED(AnimalView);
REGISTER_STORED(AnimalAnimationBehaviourAdapter);
REGISTER_STORED(AnimalWalkTriggerBehaviour);
REGISTER_STORED(AnimalRescueEffect);

AnimalsWalkArea::AnimalsWalkArea(std::vector<Vector2Int> walkMap, std::vector<Vector2Int> dimension, size_t animalSlots)
    : _dimension(dimension.begin(), dimension.end()), _slotTaken(animalSlots, false), _animalSlots(animalSlots) {
  // A repeated cell keeps its first index: cells A, B, A give indices 0 and 1, so _walkIndex stays
  // aligned with _walkCells and _covered.
  for (const Vector2Int cell : walkMap)
    if (_walkIndex.emplace(cell, _walkCells.size()).second) _walkCells.push_back(cell);
  _covered = std::make_unique<std::atomic<bool>[]>(_walkCells.size());
  _animalCells = std::make_unique<std::atomic<uint64_t>[]>(_animalSlots);
  // Zero is the packed form of cell (0, 0), so an unused slot needs the NoCell mark or it would
  // block that cell.
  for (size_t slot = 0; slot < _animalSlots; ++slot) _animalCells[slot].store(NoCell, std::memory_order_relaxed);
}

uint64_t AnimalsWalkArea::Pack(Vector2Int cell) {
  // Going through uint32_t keeps a negative Y from sign-extending over the X half: (1, -1) packs
  // to 0x00000001FFFFFFFF.
  return (static_cast<uint64_t>(static_cast<uint32_t>(cell.X)) << 32) | static_cast<uint32_t>(cell.Y);
}

// Needs no lock: the index and the house cells no longer change, and each atomic stands alone, so
// relaxed order is enough. An animal blocks its cell even inside the house, while the cover flag
// does not count for house cells.
bool AnimalsWalkArea::IsWalkable(int column, int row) const {
  const Vector2Int cell{column, row};
  const auto found = _walkIndex.find(cell);
  if (found == _walkIndex.end()) return false;
  const uint64_t packed = Pack(cell);
  for (size_t slot = 0; slot < _animalSlots; ++slot)
    if (_animalCells[slot].load(std::memory_order_relaxed) == packed) return false;
  if (_dimension.contains(cell)) return true;
  return !_covered[found->second].load(std::memory_order_relaxed);
}

void AnimalsWalkArea::SetCovered(Vector2Int cell, bool covered) {
  if (const auto found = _walkIndex.find(cell); found != _walkIndex.end())
    _covered[found->second].store(covered, std::memory_order_relaxed);
}

std::optional<size_t> AnimalsWalkArea::TakeSlot() {
  for (size_t slot = 0; slot < _animalSlots; ++slot)
    if (!_slotTaken[slot]) {
      _slotTaken[slot] = true;
      return slot;
    }
  return std::nullopt;
}

void AnimalsWalkArea::FreeSlot(size_t slot) {
  if (slot >= _animalSlots) return;
  _slotTaken[slot] = false;
  // Without this a released animal would go on blocking the last cell it stood on.
  _animalCells[slot].store(NoCell, std::memory_order_relaxed);
}

void AnimalsWalkArea::SetAnimalCell(size_t slot, Vector2Int cell) {
  if (slot < _animalSlots) _animalCells[slot].store(Pack(cell), std::memory_order_relaxed);
}

void AnimalView::Initialize(Ref<AnimalModel> model) {
  _animalModel = std::move(model);
  _animationBehaviour = _animator ? _animator->Owner()->GetComponent<AnimalAnimationBehaviourAdapter>() : nullptr;
  if (_animationBehaviour) _animationBehaviour->Initialize(_animalModel);
}

void AnimalView::OnRelease() {
  if (_animator) _animator->SetEnabled(false);
  _animalModel = nullptr;
  if (_animationBehaviour) std::exchange(_animationBehaviour, nullptr)->Release();
  LocationObjectView::OnRelease();
}

void AnimalAnimationBehaviourAdapter::Initialize(Ref<AnimalModel> model) {
  _animator = Owner()->GetComponent<Animator>();
  _animalModel = std::move(model);
  _subscriptions.Clear();
  _subscriptions +=
      _animalModel->OnDirectionChanged.Subscribe(this, &AnimalAnimationBehaviourAdapter::OnDirectionChanged);
  _subscriptions +=
      _animalModel->OnActionCompleted.Subscribe(this, &AnimalAnimationBehaviourAdapter::OnActionCompleted);
}

void AnimalAnimationBehaviourAdapter::Release() {
  _subscriptions.Clear();
  _animalModel = nullptr;
}

void AnimalAnimationBehaviourAdapter::OnActionCompleted() {
  if (!_animator) return;
  _animator->SetInteger(_directionParameter, static_cast<int>(AnimalDirection::None));
  _animator->SetTrigger(_exitTrigger);
}

void AnimalAnimationBehaviourAdapter::OnDirectionChanged(AnimalDirection direction) {
  if (_animator) _animator->SetInteger(_directionParameter, static_cast<int>(direction));
}

// A refused walk ends the action here, so the animator gets None and the exit trigger. With no
// model nothing is sent, and the caller has to leave the state.
bool AnimalAnimationBehaviourAdapter::TryWalk() {
  if (!_animalModel) return false;
  if (_animalModel->TryWalk && _animalModel->TryWalk()) return true;
  OnActionCompleted();
  return false;
}

void AnimalWalkTriggerBehaviour::OnStateEnter(const Ref<Animator>& animator, const AnimatorStateInfo& state) {
  BaseAnimationTriggerBehaviour::OnStateEnter(animator, state);
  const auto adapter = animator->Owner()->GetComponent<AnimalAnimationBehaviourAdapter>();
  if (!adapter || !adapter->TryWalk()) RaiseTrigger(*animator, _exitTrigger);
}

// Without an adapter this returns at once and the landing action is not called. The two state
// names have to differ, because the landing branch is tested first and would hide the completion.
Task<> AnimalRescueEffect::WaitComplete(Action landingAction) {
  if (!_animationBehaviourAdapter) co_return;
  TaskSource<> completion;
  const Subscription exits = _animationBehaviourAdapter->OnStateExitEvent.Subscribe(
      this, [this, landingAction, completion](const Ref<Animator>&, const AnimatorStateInfo& state) {
        if (state.IsName(_landingStateName)) {
          if (landingAction) landingAction();
        } else if (state.IsName(_completeStateName)) {
          completion.Complete();
        }
      });
  co_await completion.GetTask();
}

AnimalObject::AnimalObject(uint32_t itemId, Ref<IAnimalConfig> animalConfig, Ref<IPathfinder> pathFinder,
                           Ref<ILocationGrid> grid, Ref<SceneObject> parent, Vector2Int startCell,
                           std::vector<Vector2Int> walkMap, std::shared_ptr<AnimalsWalkArea> area)
    : _itemId(itemId),
      _animalConfig(std::move(animalConfig)),
      _locationGrid(std::move(grid)),
      _pathFinder(std::move(pathFinder)),
      _parent(std::move(parent)),
      _startAxialPosition(startCell),
      _walkMap(std::move(walkMap)),
      _area(std::move(area)) {
  // When no slot is free the animal can still walk, but its cell is not published to the area.
  if (_area) _slot = _area->TakeSlot();
}

const std::string& AnimalObject::Uid() const { return _animalConfig->Uid(); }

Task<> AnimalObject::Initialize() {
  _animalModel = New<AnimalModel>();
  _animalModel->TryWalk = Bind(this, [this] { return TryWalk(); });
  const auto object = co_await CustomInstantiate(_animalConfig->ViewReference(), _parent, true);
  // Release may have run while the view was loading; the new object is destroyed here, as no field
  // refers to it yet.
  if (_released) {
    if (object) object->Destroy();
    co_return;
  }
  _animalView = object ? object->GetComponent<AnimalView>() : nullptr;
  if (!_animalView) throw NotFoundError("The animal '" + Uid() + "' has no AnimalView");
  _animalView->Initialize(_animalModel);
  _transform = object;
  _transform->SetLocalPosition({});
  // Comes after the view has the model, so that the adapter hears the first facing.
  MoveTo(_startAxialPosition);
  _frame = ApplicationUtility::FrameEvent().Subscribe(this, [this] { OnUpdate(); });
}

void AnimalObject::Release() {
  // Set before the kill, so that a walk resuming from one of its waits sees the release and leaves
  // the fields cleared below alone.
  _released = true;
  _frame = {};
  if (_actionSequence) std::exchange(_actionSequence, nullptr)->Kill();
  if (_area && _slot) _area->FreeSlot(*_slot);
  _slot.reset();
  _pathFinder = nullptr;
  _locationGrid = nullptr;
  _parent = nullptr;
  _walkMap.clear();
}

void AnimalObject::SetCell(Vector2Int cell) {
  _lastAxialPosition = cell;
  if (_area && _slot) _area->SetAnimalCell(*_slot, cell);
}

void AnimalObject::MoveTo(Vector2Int cell) {
  const Vector3 world = _locationGrid->GetWorldPosition(cell);
  _lastWorldPosition = world;
  SetCell(cell);
  if (_transform) _transform->SetPosition(world);
  SetAnimationDirection(AnimalDirection::DownLeft);
}

// Returns true even if no path is found later; the model's OnActionCompleted then reports the end.
bool AnimalObject::TryWalk() {
  StartWalk().Forget();
  return true;
}

Task<> AnimalObject::StartWalk() {
  if (_released || !_pathFinder) co_return;
  std::vector<Vector2Int> free;
  for (const Vector2Int cell : _walkMap)
    if (_pathFinder->IsWalkable(cell)) free.push_back(cell);
  const Vector2Int target = GetRandomItem(free);
  const Ref<AnimalModel> model = _animalModel;
  const auto result = co_await _pathFinder->FindPath(_lastAxialPosition, target);
  if (_released) co_return;
  if (result && result->Status() == PathfindingTaskStatus::Success && result->Path() && !result->Path()->empty())
    co_await StartMoveTween(*result->Path());
  if (_released) co_return;
  // Reached also when no path was found or a blocked cell stopped the move, so the animator can
  // leave its walk state. A cancelled move throws past this line, which keeps an older walk from
  // ending the state of a newer one.
  model->OnActionCompleted.Invoke();
}

Task<> AnimalObject::StartMoveTween(std::vector<Vector2Int> path) {
  if (_actionSequence) std::exchange(_actionSequence, nullptr)->Kill();
  SetAnimationDirection(AnimalDirection::None);
  if (path.size() < 2 || !_transform) co_return;

  const auto sequence = New<Sequence>();
  _actionSequence = sequence;
  UpdatePosition();
  // The floor on the speed avoids a division by zero: three cells in a straight row measure 1.0,
  // which takes 1 second at speed 1 and 100 seconds at speed 0.
  const float duration = GetPathLength(path) / std::max(_animalConfig->MoveSpeed(), 0.01f);
  // Shared with the waypoint callback, so that the code after the wait can tell a blocked cell
  // from a cancellation.
  const auto stopped = std::make_shared<bool>(false);
  const auto move =
      Tweens::Path(_transform, ConvertToWorld(path), duration, PathType::CatmullRom, 10)
          ->SetEase(Easing::Linear)
          ->OnStart(Bind(this, [this, first = path[0], second = path[1]] { SetAnimationDirection(first, second); }))
          ->OnWaypointChange(Bind(this, [this, path, sequence, stopped](int index) {
            // Looks one cell ahead: at waypoint 2 it tests path[3], and a blocked one ends the
            // move there. At the last waypoint nothing is left to test.
            const size_t next = static_cast<size_t>(index) + 1;
            if (next < path.size() && _pathFinder && !_pathFinder->IsWalkable(path[next])) {
              *stopped = true;
              if (_actionSequence == sequence) _actionSequence = nullptr;
              sequence->Kill();
              return;
            }
            if (static_cast<size_t>(index) < path.size()) UpdatePosition();
          }));
  sequence->Append(move)->SetTarget(_transform)->OnComplete(Bind(this, [this] {
    SetAnimationDirection(AnimalDirection::None);
  }));
  co_await sequence->WaitForEnd();
  // A move that a newer one or the release cut off ends as cancelled; one stopped by a blocked cell just ends.
  if (!*stopped && (_released || _actionSequence != sequence)) std::rethrow_exception(Cancellation());
  // A newer move may own the field by now and must keep it.
  if (_actionSequence == sequence) _actionSequence = nullptr;
}

void AnimalObject::UpdatePosition() {
  if (!_transform || !_locationGrid || !Alive(_transform)) return;
  const Vector3 world = _transform->Position();
  const Vector2Int cell = _locationGrid->GetAxialPosition(world);
  if (cell != _lastAxialPosition) {
    // Has to run before SetCell, which overwrites the cell the direction is measured from.
    SetAnimationDirection(CalculateDirection(_currentDirection, _lastAxialPosition, cell));
    SetCell(cell);
  }
  _lastWorldPosition = world;
}

void AnimalObject::SetAnimationDirection(Vector2Int startCell, Vector2Int endCell) {
  SetAnimationDirection(CalculateDirection(_currentDirection, startCell, endCell));
}

void AnimalObject::SetAnimationDirection(AnimalDirection direction) {
  _currentDirection = direction;
  if (_animalModel) _animalModel->OnDirectionChanged.Invoke(direction);
}

// Angles run from +Y towards +X. A step of (1, 0) gives 1.571, between DOWN_ANGLE and RIGHT_ANGLE,
// hence DownRight; a step of (0, 1) gives 0, fits no range and falls through to DownLeft.
AnimalDirection AnimalObject::CalculateDirection(AnimalDirection current, Vector2Int startCell, Vector2Int endCell) {
  constexpr float TwoPi = 6.2831855f;
  float angle = std::atan2(static_cast<float>(endCell.X - startCell.X), static_cast<float>(endCell.Y - startCell.Y));
  // Brings negative results into the range of the borders: a step of (-1, 0) gives -1.571, which
  // becomes 4.712 and so UpLeft.
  angle = std::fmod(angle + TwoPi, TwoPi);
  const auto near = [angle](float border) { return std::abs(angle - border) < FREEZE_ANGLE; };
  using enum AnimalDirection;
  // Close to a border the current facing stays if it is one of the two that meet there, so the
  // animal does not flicker between them. A step of (1, 1) lies on DOWN_ANGLE: DownLeft stays
  // DownLeft and DownRight stays DownRight.
  if (near(LEFT_ANGLE) && (current == UpLeft || current == DownLeft)) return current;
  if (near(DOWN_ANGLE) && (current == DownRight || current == DownLeft)) return current;
  if (near(RIGHT_ANGLE) && (current == UpRight || current == DownRight)) return current;
  if (near(UP_ANGLE) && (current == UpRight || current == UpLeft)) return current;
  if (RIGHT_ANGLE <= angle && angle <= UP_ANGLE) return UpRight;
  if (DOWN_ANGLE <= angle && angle <= RIGHT_ANGLE) return DownRight;
  if (UP_ANGLE <= angle && angle <= LEFT_ANGLE) return UpLeft;
  return DownLeft;
}

// A path of two cells or fewer gets 0.5 extra, so one straight step measures 1.0, the same as two
// of them; one diagonal step measures 1.23.
float AnimalObject::GetPathLength(const std::vector<Vector2Int>& path) {
  float length = path.size() <= 2 ? 0.5f : 0.0f;
  for (size_t k = 1; k < path.size(); ++k) {
    const bool straight = path[k].X == path[k - 1].X || path[k].Y == path[k - 1].Y;
    length += straight ? 0.5f : 0.73f;
  }
  return length;
}

std::vector<Vector3> AnimalObject::ConvertToWorld(const std::vector<Vector2Int>& path) const {
  std::vector<Vector3> points;
  points.reserve(path.size());
  for (const Vector2Int cell : path) points.push_back(_locationGrid->GetWorldPosition(cell));
  return points;
}

bool AnimalsUtility::IsRescued(const std::string& animalUid) {
  return ConsumableUtility::GetConsumableCount(animalUid) > 0;
}

}  // namespace Tidewell
