#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/events/event.h"
#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class ILocationCharacterConfig;
class ILocationCharacterView;
class ILocationItem;
class ITiledLocationLogic;
class LocationCharacterView;
class Pathfinder;
class IPathResult;

class ILocationCharacter : public virtual Object {
public:
  // The cell and the tile.
  Event<std::pair<Vector2Int, Vector2Int>>& OnChangePositionEvent() { return _onChangePosition; }
  virtual Ref<ILocationCharacterView> View() const = 0;
  virtual Vector2Int Position() const = 0;
  virtual Vector2Int TilePosition() const = 0;
  virtual bool IsBusy() const = 0;

protected:
  Event<std::pair<Vector2Int, Vector2Int>> _onChangePosition;
};

// The walking character of a tiled location: a queue of walks and of work on items, run one at a time.
class LocationCharacter final : public ILocationCharacter {
public:
  using Callback = std::function<void()>;

  // One walk, to a cell or to an item that it then works on.
  class ActionTask final : public virtual Object {
  public:
    ActionTask(Ref<ITiledLocationLogic> location, Ref<ILocationCharacter> character, Ref<ILocationItem> item,
               Callback onWaypointAchieved);
    ActionTask(Ref<ITiledLocationLogic> location, Ref<ILocationCharacter> character, Vector2Int cell,
               Callback onWaypointAchieved);

    // Called in the order given, once.
    void AddOnComplete(Callback callback);
    void AddOnCancel(Callback callback);
    const Ref<ILocationItem>& LocationItem() const { return _locationItem; }
    bool CanInterrupt() const;
    const std::vector<Vector2Int>& TargetPositions() const { return _targetPositions; }

    Task<> Start();
    void Complete();
    void Cancel();

  private:
    Task<> OnPathResult(Ref<IPathResult> result);
    Task<> StartMove();
    Task<> StartAction();
    void Reset();
    void CollectItemTargets();

    Ref<ILocationCharacter> _character;
    Ref<ITiledLocationLogic> _locationProvider;
    Ref<ILocationItem> _locationItem;
    Ref<Pathfinder> _pathFinder;
    CancellationSource _cancellationTokenSource;
    bool _teleportForced = false;
    std::vector<Vector2Int> _path;
    std::vector<Vector2Int> _targetPositions;
    // Cells that count as walkable for this task whatever the tiles say; shared, unchanged, with the search.
    std::shared_ptr<const std::unordered_set<uint32_t>> _ignoreHashList;
    bool _inAction = false;
    Callback _onWaypointAchieved;
    std::vector<Callback> _onComplete;
    std::vector<Callback> _onCancel;
  };

  LocationCharacter(Ref<ILocationCharacterConfig> config, Ref<ITiledLocationLogic> location);

  // Makes the figure and stands it on `Position`.
  Task<> Initialize();
  void Update();
  void Dispose();

  Ref<ILocationCharacterView> View() const override;
  const Ref<LocationCharacterView>& CharacterView() const { return _view; }
  Vector2Int Position() const override { return _position; }
  Vector2Int TilePosition() const override { return _tilePosition; }
  bool IsBusy() const override { return _currentTask != nullptr; }

  void MoveTo(Vector2Int cell);
  bool StartTask(Vector2Int cell, Callback onComplete = nullptr, Callback onWaypointAchieved = nullptr);
  bool TryStartTask(const Ref<ILocationItem>& item, Callback onComplete = nullptr, Callback onCancel = nullptr,
                    Callback onWaypointAchieved = nullptr);
  bool CanStopTasks() const;
  bool ContainsTask(const Ref<ILocationItem>& item) const;
  void StopTasks();

private:
  void RefreshPosition();
  void ResetLocationItem(const Ref<ILocationItem>& item) const;
  void OnTaskComplete();
  void OnTaskCancel();

  Ref<LocationCharacterView> _view;
  Ref<ILocationCharacterConfig> _characterConfig;
  Ref<ITiledLocationLogic> _locationProvider;
  std::deque<Ref<ActionTask>> _tasks;
  Ref<ActionTask> _currentTask;
  Vector2Int _position;
  Vector2Int _tilePosition;
};

}  // namespace Tidewell
