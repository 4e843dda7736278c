#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/events/event.h"
#include "base/math/rect.h"
#include "base/math/vector.h"
#include "base/object/enum.h"
#include "base/object/object.h"

namespace Tidewell {

class AwaitableOperationQueue;
class ICameraService;
class ILocationCharacterConfig;
class ILocationItem;
class IPivot;
class ITiledLocationLogic;
class Pathfinder;
class SubmarineCharacterView;
enum class PivotType;

enum class SubmarineDirection { None, Left, Up, Right, Down };
ENUM_NAMES(SubmarineDirection, None, Left, Up, Right, Down);

// How a way is sailed: plainly; fading out after its first step and in before its last; or appearing at its first
// point and sailing on from there.
enum class SubmarineTeleport { None, Both, EndOnly };
ENUM_NAMES(SubmarineTeleport, None, Both, EndOnly);

// A way to sail, as the view plays it.
struct SubmarinePath {
  SubmarineTeleport Mode = SubmarineTeleport::None;
  std::vector<Vector2Int> Positions;
  bool operator==(const SubmarinePath&) const = default;
};

// What the submarine's view asks of its logic.
class SubmarineCharacterModel final : public virtual Object {
public:
  std::function<std::vector<Vector3>(const std::vector<Vector2Int>&)> ConvertToWorld;
  std::function<Vector2Int()> Position;
  std::function<SubmarineDirection(Vector2Int from, Vector2Int to, bool horizontalOnly, SubmarineDirection current)>
      CalculateDirection;
};

class ISubmarineCharacter : public virtual Object {
public:
  Event<>& OnChangePositionEvent() { return _onChangePosition; }
  virtual Vector2Int Position() const = 0;
  // While item jobs wait or run.
  virtual bool IsBusy() const = 0;
  // A refused request hands out a finished false.
  virtual bool StartTask(Vector2Int targetPosition, Task<bool>& task) = 0;
  virtual bool StartTask(const Ref<ILocationItem>& item, std::function<void(Ref<ILocationItem>)> onComplete,
                         Task<bool>& task) = 0;
  virtual void MoveTo(Vector2Int position) = 0;
  virtual bool ContainsTask(const Ref<ILocationItem>& item) const = 0;
  virtual Task<> Initialize() = 0;
  virtual void Release() = 0;
  virtual Ref<IPivot> GetPivot(PivotType type, const std::string& pivotId) const = 0;
  // What its figure covers on the map; nothing without a figure.
  virtual std::optional<Rect> WorldRect() const = 0;

protected:
  Event<> _onChangePosition;
};

// The player's submarine on the underwater map. Jobs on items queue and run one after another: it sails beside the
// item and works there. A plain move goes to a tapped cell, only while no job waits, and a newer move replaces it.
// Ways that are long on screen, or start off screen, are cut short by fading out and in.
class SubmarineCharacter final : public ISubmarineCharacter {
public:
  static constexpr int TELEPORT_PATH_LENGTH = 5;

  class ITask : public virtual Object {
  public:
    virtual bool IsCancelable() const = 0;
    virtual Task<bool> Execute() = 0;
    virtual void Cancel() = 0;
  };

  // Sails beside an item and works there; it cannot be called off.
  class LocationItemTask final : public ITask {
  public:
    LocationItemTask(Ref<ITiledLocationLogic> logic, Ref<SubmarineCharacter> submarine, Ref<ILocationItem> item);
    bool IsCancelable() const override { return false; }
    Task<bool> Execute() override;
    void Cancel() override {}
    const Ref<ILocationItem>& LocationItem() const { return _locationItem; }
    const std::vector<Vector2Int>& TargetPositions() const { return _targetPositions; }
    // Whether the submarine stands on one of the cells beside the item.
    bool CheckTargetDistance() const;

  private:
    Ref<ITiledLocationLogic> _tiledLocationLogic;
    Ref<SubmarineCharacter> _submarineCharacter;
    std::vector<Vector2Int> _targetPositions;
    Vector2Int _locationItemPosition;
    Ref<ILocationItem> _locationItem;
  };

  // Sails to a cell; it can be called off until its way has been cut short.
  class MoveTask final : public ITask {
  public:
    MoveTask(Vector2Int sourcePosition, Vector2Int targetPosition, Ref<SubmarineCharacter> submarine);
    bool IsCancelable() const override { return _path.Mode == SubmarineTeleport::None; }
    Task<bool> Execute() override;
    void Cancel() override;
    const SubmarinePath& Path() const { return _path; }

  private:
    Vector2Int _targetPosition;
    Vector2Int _sourcePosition;
    Ref<SubmarineCharacter> _submarineCharacter;
    SubmarinePath _path;
    std::optional<CancellationSource> _cancellationTokenSource;
  };

  SubmarineCharacter(Ref<ILocationCharacterConfig> characterConfig, Ref<ITiledLocationLogic> logic,
                     Ref<ICameraService> cameraService);
  ~SubmarineCharacter() override;

  Vector2Int Position() const override { return _position; }
  bool IsBusy() const override;
  bool StartTask(Vector2Int targetPosition, Task<bool>& task) override;
  bool StartTask(const Ref<ILocationItem>& item, std::function<void(Ref<ILocationItem>)> onComplete,
                 Task<bool>& task) override;
  void MoveTo(Vector2Int position) override;
  bool ContainsTask(const Ref<ILocationItem>& item) const override;
  Task<> Initialize() override;
  void Release() override;
  Ref<IPivot> GetPivot(PivotType type, const std::string& pivotId) const override;
  std::optional<Rect> WorldRect() const override;

  const Ref<SubmarineCharacterView>& View() const { return _view; }
  const Ref<MoveTask>& CurrentMoveTask() const { return _moveTask; }

  // The tiles-grid cell under the view; (0, 0) without a view or logic.
  Vector2Int GetViewPosition() const;
  void UpdateViewPosition();
  std::vector<Vector3> ConvertToWorld(const std::vector<Vector2Int>& path) const;
  // Drops the own cell, and cuts a way short that is long on screen or starts off screen.
  SubmarinePath ProcessPath(const std::optional<std::vector<Vector2Int>>& path) const;
  static SubmarineDirection CalculateDirection(Vector2Int from, Vector2Int to, bool horizontalOnly,
                                               SubmarineDirection current);
  // What the camera sees, as a test of world points; null without a world camera.
  std::function<bool(Vector3)> VisibleTest() const;

private:
  friend class LocationItemTask;
  friend class MoveTask;

  void OnConstructed() override;

  bool IsWalkable(int column, int row) const;
  Task<> RunItemTask(Ref<LocationItemTask> task, std::function<void(Ref<ILocationItem>)> onComplete,
                     std::shared_ptr<bool> result);
  Task<bool> QueueItemTask(Ref<LocationItemTask> task, std::function<void(Ref<ILocationItem>)> onComplete);

  Ref<ILocationCharacterConfig> _characterConfig;
  Ref<ICameraService> _cameraService;
  Ref<ITiledLocationLogic> _tiledLocationLogic;
  Ref<SubmarineCharacterModel> _model;
  Ref<SubmarineCharacterView> _view;
  Ref<Tidewell::Pathfinder> _pathfinder;
  std::vector<Ref<LocationItemTask>> _actionTasks;
  Ref<MoveTask> _moveTask;
  Ref<AwaitableOperationQueue> _actionsQueue;
  CancellationSource _cancellationTokenSource;
  Vector2Int _position;
  bool _released = false;
};

}  // namespace Tidewell
