#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/async/task.h"
#include "base/events/bind.h"
#include "base/events/subscription.h"
#include "base/math/vector.h"
#include "base/object/enum.h"
#include "engine/animation/animator.h"
#include "engine/tween/sequence.h"
#include "game/eco_park/eco_park_location.h"
#include "game/location/objects/location_object.h"
#include "game/location_items/animations/animation_behaviour.h"
#include "game/location_items/animations/animator_adapters.h"

namespace Tidewell {

class IAnimalConfig;
class ILocationGrid;
class IPathfinder;
class SceneObject;

// Where an animal faces; the value goes to its animator as it is.
enum class AnimalDirection { None = -1, UpRight = 0, UpLeft = 1, DownRight = 2, DownLeft = 3 };
ENUM_NAMES(AnimalDirection, None, UpRight, UpLeft, DownRight, DownLeft);

// Ties an animal's walk to its animator.
class AnimalModel final : public Object {
public:
  Event<> OnActionCompleted;
  std::function<bool()> TryWalk;
  Event<AnimalDirection> OnDirectionChanged;
};

// What a house's path finder may read on its worker: the fixed cells of the walk area and of the house, whether an
// item covers a cell of the area, and each animal's cell, which the main thread writes every frame.
class AnimalsWalkArea final {
public:
  AnimalsWalkArea(std::vector<Vector2Int> walkMap, std::vector<Vector2Int> dimension, size_t animalSlots);

  bool IsWalkable(int column, int row) const;

  // On the main thread.
  void SetCovered(Vector2Int cell, bool covered);
  // A slot for one animal; none when all are taken.
  std::optional<size_t> TakeSlot();
  void FreeSlot(size_t slot);
  void SetAnimalCell(size_t slot, Vector2Int cell);

  const std::vector<Vector2Int>& WalkCells() const { return _walkCells; }

private:
  static constexpr uint64_t NoCell = ~uint64_t{0};
  static uint64_t Pack(Vector2Int cell);

  std::vector<Vector2Int> _walkCells;
  std::unordered_map<Vector2Int, size_t, CellHash> _walkIndex;
  std::unordered_set<Vector2Int, CellHash> _dimension;
  std::unique_ptr<std::atomic<bool>[]> _covered;
  std::unique_ptr<std::atomic<uint64_t>[]> _animalCells;
  std::vector<bool> _slotTaken;  // Main thread only.
  size_t _animalSlots = 0;
};

class AnimalAnimationBehaviourAdapter;

// The view of a walking animal: a location object's view, with the animator that walks it.
class AnimalView final : public LocationObjectView {
public:
  using LocationObjectView::Initialize;
  void Initialize(Ref<AnimalModel> model);
  const Ref<Animator>& GetAnimator() const { return _animator; }

protected:
  void OnRelease() override;

private:
  Ref<Animator> _animator;
  Ref<AnimalModel> _animalModel;
  Ref<AnimalAnimationBehaviourAdapter> _animationBehaviour;

  STORED(AnimalView, LocationObjectView, _animator);
};

// Sits by the animal's animator: hands the facing to its direction parameter, and ends the walk state when a walk is
// over or cannot start.
class AnimalAnimationBehaviourAdapter final : public AnimationBehaviourAdapter {
public:
  void Initialize(Ref<AnimalModel> model);
  void Release();
  void OnActionCompleted();
  void OnDirectionChanged(AnimalDirection direction);
  bool TryWalk();

private:
  std::string _directionParameter;
  std::string _exitTrigger;
  Ref<Animator> _animator;
  Ref<AnimalModel> _animalModel;
  Subscriptions _subscriptions;

  STORED(AnimalAnimationBehaviourAdapter, AnimationBehaviourAdapter, _directionParameter, _exitTrigger);
};

// On the walk state of an animal's animator: starts a walk, or leaves the state at once when none starts.
class AnimalWalkTriggerBehaviour final : public BaseAnimationTriggerBehaviour {
public:
  void OnStateEnter(const Ref<Animator>& animator, const AnimatorStateInfo& state) override;

private:
  std::string _exitTrigger;

  STORED(AnimalWalkTriggerBehaviour, BaseAnimationTriggerBehaviour, _exitTrigger);
};

// The effect that brings a rescued animal down: its landing state's end puts the animal on the map, its complete
// state's end ends it.
class AnimalRescueEffect final : public Component {
public:
  Task<> WaitComplete(Action landingAction);

private:
  Ref<AnimationBehaviourAdapter> _animationBehaviourAdapter;
  std::string _landingStateName;
  std::string _completeStateName;

  STORED(AnimalRescueEffect, Component, _animationBehaviourAdapter, _landingStateName, _completeStateName);
};

class IAnimalObject : public virtual ILocationObject {
public:
  virtual Vector2Int AxialPosition() const = 0;
  virtual const Ref<AnimalView>& View() const = 0;
  virtual const Ref<AnimalModel>& Model() const = 0;
  virtual Ref<SceneObject> Transform() const = 0;
  virtual const Ref<IAnimalConfig>& Config() const = 0;
  virtual Task<> Initialize() = 0;
  virtual void Release() = 0;
};

// A rescued animal walking about its house: the animator's walk state sends it to a random free cell of the walk
// area along the house's path finder, turning as it goes.
class AnimalObject final : public IAnimalObject {
public:
  static constexpr float UP_ANGLE = 3.9269910f;
  static constexpr float DOWN_ANGLE = 0.7853982f;
  static constexpr float LEFT_ANGLE = 5.4177876f;
  static constexpr float RIGHT_ANGLE = 2.4361944f;
  static constexpr float FREEZE_ANGLE = 0.05f;

  AnimalObject(uint32_t itemId, Ref<IAnimalConfig> animalConfig, Ref<IPathfinder> pathFinder, Ref<ILocationGrid> grid,
               Ref<SceneObject> parent, Vector2Int startCell, std::vector<Vector2Int> walkMap,
               std::shared_ptr<AnimalsWalkArea> area = nullptr);

  const std::string& Uid() const override;
  uint32_t ItemId() const override { return _itemId; }
  Vector2Int AxialPosition() const override { return _lastAxialPosition; }
  const Ref<AnimalView>& View() const override { return _animalView; }
  const Ref<AnimalModel>& Model() const override { return _animalModel; }
  Ref<SceneObject> Transform() const override { return _transform; }
  const Ref<IAnimalConfig>& Config() const override { return _animalConfig; }
  AnimalDirection CurrentDirection() const { return _currentDirection; }

  Task<> Initialize() override;
  void Release() override;

  bool TryWalk();
  Task<> StartWalk();
  Task<> StartMoveTween(std::vector<Vector2Int> path);
  void OnUpdate() { UpdatePosition(); }
  void MoveTo(Vector2Int cell);

  void SetAnimationDirection(Vector2Int startCell, Vector2Int endCell);
  void SetAnimationDirection(AnimalDirection direction);

  static AnimalDirection CalculateDirection(AnimalDirection current, Vector2Int startCell, Vector2Int endCell);
  static float GetPathLength(const std::vector<Vector2Int>& path);
  std::vector<Vector3> ConvertToWorld(const std::vector<Vector2Int>& path) const;

private:
  void UpdatePosition();
  void SetCell(Vector2Int cell);

  uint32_t _itemId = 0;
  Ref<IAnimalConfig> _animalConfig;
  Ref<ILocationGrid> _locationGrid;
  Ref<IPathfinder> _pathFinder;
  Ref<SceneObject> _transform;
  Ref<AnimalView> _animalView;
  Ref<AnimalModel> _animalModel;
  Ref<SceneObject> _parent;
  Ref<Sequence> _actionSequence;
  Vector3 _lastWorldPosition;
  Vector2Int _lastAxialPosition;
  Vector2Int _startAxialPosition;
  std::vector<Vector2Int> _walkMap;
  AnimalDirection _currentDirection = AnimalDirection::None;
  std::shared_ptr<AnimalsWalkArea> _area;
  std::optional<size_t> _slot;
  Subscription _frame;
  bool _released = false;
};

namespace AnimalsUtility {

// Whether the player holds the animal's consumable.
bool IsRescued(const std::string& animalUid);

}  // namespace AnimalsUtility

}  // namespace Tidewell
