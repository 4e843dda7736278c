#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/math/vector.h"
#include "base/object/enum.h"
#include "base/object/object.h"

namespace Tidewell {

enum class PathfindingTaskStatus { Created, Success, NoPath, TooLong, Canceled, Error };
ENUM_NAMES(PathfindingTaskStatus, Created, Success, NoPath, TooLong, Canceled, Error);

enum class HeuristicFormula { Manhattan, Diagonal };
ENUM_NAMES(HeuristicFormula, Manhattan, Diagonal);

struct PathfinderParameters {
  HeuristicFormula Formula = HeuristicFormula::Diagonal;
  // Eight directions of steps instead of four.
  bool Diagonals = true;
};

// The cell key of the open and closed lists: the column in the high half, the row in the low. It goes through
// unsigned, so a negative column packs as its low sixteen bits and does not shift as a signed value.
constexpr uint32_t GetAxialPositionHash(Vector2Int cell) {
  return (static_cast<uint32_t>(cell.X) << 16) | (static_cast<uint32_t>(cell.Y) & 0xFFFFu);
}

// The walkability test of a search. It is called on the worker that runs the search, so it reads only plain data
// that it holds itself.
using WalkabilityTest = std::function<bool(int column, int row)>;

// What one search found; plain data, so that a worker may make it.
struct PathSearchResult {
  PathfindingTaskStatus Status = PathfindingTaskStatus::Created;
  std::optional<std::vector<Vector2Int>> Path;
  float ExecutionTime = 0;
};

class IPathResult : public virtual Object {
public:
  virtual PathfindingTaskStatus Status() const = 0;
  // Start first, end last; empty when no path was found.
  virtual const std::optional<std::vector<Vector2Int>>& Path() const = 0;
  bool IsDone() const { return Status() > PathfindingTaskStatus::Created; }
  // In seconds.
  virtual float ExecutionTime() const = 0;
};

class PathResult final : public IPathResult {
public:
  void Initialize(PathfindingTaskStatus status, std::optional<std::vector<Vector2Int>> path);
  void Initialize(PathSearchResult result);

  PathfindingTaskStatus Status() const override { return _status; }
  void SetStatus(PathfindingTaskStatus status) { _status = status; }
  const std::optional<std::vector<Vector2Int>>& Path() const override { return _path; }
  float ExecutionTime() const override { return _executionTime; }
  void SetExecutionTime(float seconds) { _executionTime = seconds; }

private:
  PathfindingTaskStatus _status = PathfindingTaskStatus::Created;
  std::optional<std::vector<Vector2Int>> _path;
  float _executionTime = 0;
};

// Whether a search is still wanted; shared between the main thread, which cancels, and the worker that searches.
class PathfindingCancellation {
public:
  void Cancel() { _cancelled.store(true, std::memory_order_relaxed); }
  bool IsCancelled() const { return _cancelled.load(std::memory_order_relaxed); }

private:
  std::atomic<bool> _cancelled = false;
};

struct AStarPathfindingNode {
  int F = 0;
  int Gcost = 0;
  int Hcost = 0;
  int X = 0;
  int Y = 0;
  int ParentX = 0;
  int ParentY = 0;
};

class IPathfindingTask {
public:
  virtual ~IPathfindingTask() = default;
  virtual PathfindingTaskStatus Status() const = 0;
  virtual std::optional<std::vector<Vector2Int>> Path() const = 0;
  virtual float ExecutionTime() const = 0;
  virtual void Run() = 0;
  virtual void Cancel() = 0;
};

// One weighted A* search over a square grid. Runs on a worker; it throws `PathfindingCanceled` when it is no longer
// wanted.
class AStarPathfindingTask final : public IPathfindingTask {
public:
  static constexpr int HEURISTIC_ESTIMATE = 2;
  static constexpr int SEARCH_LIMIT = 2000;
  static constexpr int DIAGONALS_DIRECTIONS = 8;
  static constexpr int DEFAULT_DIRECTIONS = 4;

  AStarPathfindingTask(WalkabilityTest walkableGetter, Vector2Int start, Vector2Int end,
                       std::shared_ptr<PathfindingCancellation> cancellation);
  ~AStarPathfindingTask() override;

  PathfindingTaskStatus Status() const override { return _status; }
  std::optional<std::vector<Vector2Int>> Path() const override;
  float ExecutionTime() const override { return _executionTime; }
  bool Diagonals() const { return _diagonals; }
  void SetDiagonals(bool diagonals) { _diagonals = diagonals; }
  HeuristicFormula GetHeuristicFormula() const { return _heuristicFormula; }
  void SetHeuristicFormula(HeuristicFormula formula) { _heuristicFormula = formula; }

  void Run() override;
  void Cancel() override;

  // The estimate toward the end.
  int Estimate(int x, int y) const;

private:
  class Lists;

  void ThrowIfCancelled() const;

  WalkabilityTest _walkableGetter;
  std::shared_ptr<PathfindingCancellation> _ownerCancellation;
  PathfindingCancellation _cancellation;
  int _startX = 0;
  int _startY = 0;
  int _endX = 0;
  int _endY = 0;
  bool _diagonals = true;
  HeuristicFormula _heuristicFormula = HeuristicFormula::Diagonal;
  PathfindingTaskStatus _status = PathfindingTaskStatus::Created;
  float _executionTime = 0;
  std::optional<std::vector<Vector2Int>> _resultPath;
};

// Thrown inside a search that is no longer wanted.
struct PathfindingCanceled {};

class IPathfinder : public virtual Object {
public:
  using OnComplete = std::function<void(Ref<IPathResult>)>;

  virtual bool IsWalkable(Vector2Int cell) const = 0;
  // The search runs on a worker; the result comes back on the main thread.
  virtual Task<Ref<IPathResult>> FindPath(Vector2Int start, Vector2Int end) = 0;
  virtual void FindPath(Vector2Int start, Vector2Int end, OnComplete onComplete) = 0;
  // The shortest of the paths to any of the ends.
  virtual Task<Ref<IPathResult>> FindAnyPath(Vector2Int start, std::vector<Vector2Int> ends) = 0;
};

// Finds walkable routes between cells; knows nothing of locations.
class Pathfinder final : public IPathfinder {
public:
  Pathfinder(WalkabilityTest walkabilityGetter, CancellationToken cancellationToken = {});
  Pathfinder(WalkabilityTest walkabilityGetter, PathfinderParameters parameters,
             CancellationToken cancellationToken = {});
  ~Pathfinder() override;

  bool IsWalkable(Vector2Int cell) const override;
  Task<Ref<IPathResult>> FindPath(Vector2Int start, Vector2Int end) override;
  void FindPath(Vector2Int start, Vector2Int end, OnComplete onComplete) override;
  Task<Ref<IPathResult>> FindAnyPath(Vector2Int start, std::vector<Vector2Int> ends) override;
  void Dispose();

  // What a search needs, copied so that a worker can run it while the path finder is disposed.
  struct SearchContext {
    WalkabilityTest Walkability;
    PathfinderParameters Parameters;
    std::shared_ptr<PathfindingCancellation> Cancellation;
  };
  SearchContext MakeSearchContext() const;

  // The search step that a worker runs; it touches no object.
  static PathSearchResult FindPathAsync(const SearchContext& context, Vector2Int start, Vector2Int end);
  static PathSearchResult FindAnyPathAsync(const SearchContext& context, Vector2Int start,
                                           const std::vector<Vector2Int>& ends);

private:
  Task<> FindPathThen(Vector2Int start, Vector2Int end, OnComplete onComplete);

  WalkabilityTest _walkabilityGetter;
  PathfinderParameters _parameters;
  CancellationToken _cancellationToken;
  // Cancelled by the token and by Dispose; every running search watches it.
  std::shared_ptr<PathfindingCancellation> _cancellation = std::make_shared<PathfindingCancellation>();
  Subscription _tokenRegistration;
};

}  // namespace Tidewell
