/*
 * Finds a walkable path between two grid cells with a weighted A* search that runs on a worker.
 * Pathfinder copies its test, parameters and shared cancel flag into a SearchContext, hands that
 * to the worker, and wraps the plain result in an object once the worker is done. The search takes
 * the cheapest open node, tests its neighbours and closes it, until it reaches the end, runs out
 * of nodes or passes its limit. Its lists belong to the thread, so two searches must not
 * interleave on one thread.
 */
#include "game/location/pathfinding/pathfinder.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "engine/loop/workers.h"
#include "game/core/time/stopwatch_scope.h"

namespace Tidewell {
namespace {

// Steps as {column, row}. The four straight ones come first because a search without diagonals
// reads only the first four entries.
constexpr int8_t StepTable[8][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

// A map from cell key to node index over open addressing. Slots belong to the map while their stamp is the current
// one, so emptying it is one increment.
class KeyMap {
public:
  void Clear() {
    // Stamp 0 marks a free slot, and after a wrap old stamps could match the counter again, so the
    // slots are wiped and counting restarts at 1.
    if (++_generation == 0) {
      std::ranges::fill(_slots, Slot{});
      _generation = 1;
    }
    _count = 0;
  }

  int Find(uint32_t key) const {
    // Home must not run on an unsized map, where its shift is still 32. Past this check the probe
    // ends, since Set keeps at least half the slots free.
    if (_slots.empty()) return -1;
    for (size_t slot = Home(key);; slot = (slot + 1) & _mask) {
      const Slot& entry = _slots[slot];
      if (entry.Stamp != _generation) return -1;
      if (entry.Key == key) return entry.Node;
    }
  }

  void Set(uint32_t key, int node) {
    // With 1024 slots the 512th key still fits (512 * 2 = 1024); a Set with 512 held doubles the
    // table first.
    if ((_count + 1) * 2 > _slots.size()) Grow();
    for (size_t slot = Home(key);; slot = (slot + 1) & _mask) {
      Slot& entry = _slots[slot];
      if (entry.Stamp != _generation) {
        entry = {key, node, _generation};
        ++_count;
        return;
      }
      if (entry.Key == key) {
        entry.Node = node;
        return;
      }
    }
  }

  // Shifts the entries after it back, so that no probe chain is broken.
  void Erase(uint32_t key) {
    if (_slots.empty()) return;
    size_t slot = Home(key);
    while (true) {
      const Slot& entry = _slots[slot];
      if (entry.Stamp != _generation) return;
      if (entry.Key == key) break;
      slot = (slot + 1) & _mask;
    }
    size_t hole = slot;
    for (size_t next = (hole + 1) & _mask;; next = (next + 1) & _mask) {
      Slot& entry = _slots[next];
      if (entry.Stamp != _generation) break;
      // For example, with hole 5 and next 6, an entry whose home is 5 moves back, while one whose
      // home is 6 stays, since a probe from 6 would not look at slot 5.
      const size_t home = Home(entry.Key);
      // The entry may fill the hole when its home does not lie cyclically within (hole, next].
      const bool stays = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
      if (stays) continue;
      _slots[hole] = entry;
      hole = next;
    }
    _slots[hole].Stamp = 0;
    --_count;
  }

private:
  struct Slot {
    uint32_t Key = 0;
    int Node = 0;
    uint32_t Stamp = 0;
  };

  // Takes the top bits of the product: 1024 slots give a shift of 22, which leaves ten bits. The
  // capacity must be a power of two.
  size_t Home(uint32_t key) const { return (key * 0x9E3779B1u) >> _shift & _mask; }

  void Grow() {
    const size_t capacity = std::max<size_t>(1024, _slots.size() * 2);
    std::vector<Slot> old = std::exchange(_slots, std::vector<Slot>(capacity));
    const uint32_t oldGeneration = _generation;
    _mask = capacity - 1;
    _shift = 32 - std::countr_zero(capacity);
    _generation = 1;
    _count = 0;
    for (const Slot& entry : old)
      if (entry.Stamp == oldGeneration) Set(entry.Key, entry.Node);
  }

  std::vector<Slot> _slots;
  size_t _mask = 0;
  int _shift = 32;
  uint32_t _generation = 1;
  size_t _count = 0;
};

}  // namespace

// The open list (a binary min-heap on F with a map from cell key to the node last enqueued for it) and the closed
// list (nodes in the order of expansion, with a map to the one expanded last). Nodes live in the search's own array,
// which each worker keeps from one search to the next, so a warm search allocates nothing.
class AStarPathfindingTask::Lists {
public:
  // Run clears the lists before use, not after, so what a cancelled search left behind does not
  // reach the next one.
  static Lists& ForThisThread() {
    thread_local Lists lists;
    return lists;
  }

  void Clear() {
    _nodes.clear();
    _heap.clear();
    _closed.clear();
    _openMap.Clear();
    _closedMap.Clear();
  }

  int NewNode(const AStarPathfindingNode& node) {
    _nodes.push_back(node);
    return static_cast<int>(_nodes.size() - 1);
  }
  const AStarPathfindingNode& Node(int index) const { return _nodes[index]; }

  bool OpenEmpty() const { return _heap.empty(); }
  int OpenFind(uint32_t key) const { return _openMap.Find(key); }
  int ClosedFind(uint32_t key) const { return _closedMap.Find(key); }

  void Enqueue(int node) {
    _heap.push_back(node);
    // A cell reached again more cheaply gets a second node; the older one stays in the heap, and
    // the map points to the new one.
    _openMap.Set(Key(node), node);
    size_t index = _heap.size() - 1;
    while (index > 0) {
      const size_t parent = (index - 1) / 2;
      if (_nodes[_heap[index]].F >= _nodes[_heap[parent]].F) break;
      std::swap(_heap[index], _heap[parent]);
      index = parent;
    }
  }

  int Dequeue() {
    const int root = _heap.front();
    _openMap.Erase(Key(root));
    _heap.front() = _heap.back();
    _heap.pop_back();
    size_t index = 0;
    const size_t count = _heap.size();
    while (true) {
      size_t chosen = index;
      const size_t left = 2 * index + 1;
      const size_t right = left + 1;
      if (left < count && _nodes[_heap[left]].F < _nodes[_heap[chosen]].F) chosen = left;
      if (right < count && _nodes[_heap[right]].F < _nodes[_heap[chosen]].F) chosen = right;
      if (chosen == index) break;
      std::swap(_heap[index], _heap[chosen]);
      index = chosen;
    }
    return root;
  }

  // The end node skips the map, as no lookup follows it, but it must be the last one closed:
  // BuildPath starts from there.
  void Close(int node, bool intoMap) {
    _closed.push_back(node);
    if (intoMap) _closedMap.Set(Key(node), node);
  }
  size_t ClosedCount() const { return _closed.size(); }

  // Walks back from the end node through the parents that the closed list holds.
  std::vector<Vector2Int> BuildPath() const {
    std::vector<Vector2Int> reversed;
    int held = _closed.back();
    reversed.push_back({_nodes[held].X, _nodes[held].Y});
    // Starts at the last entry but one. With (0,0), (1,0), (0,1), (2,0) closed in that order and
    // (1,0) the parent of (2,0), it skips (0,1) and collects (2,0), (1,0), (0,0).
    for (size_t index = _closed.size() - 1; index-- > 0;) {
      const AStarPathfindingNode& entry = _nodes[_closed[index]];
      if (entry.X == _nodes[held].ParentX && entry.Y == _nodes[held].ParentY) {
        held = _closed[index];
        reversed.push_back({entry.X, entry.Y});
      }
    }
    std::ranges::reverse(reversed);
    return reversed;
  }

private:
  uint32_t Key(int node) const { return GetAxialPositionHash({_nodes[node].X, _nodes[node].Y}); }

  std::vector<AStarPathfindingNode> _nodes;
  std::vector<int> _heap;
  std::vector<int> _closed;
  KeyMap _openMap;
  KeyMap _closedMap;
};

void PathResult::Initialize(PathfindingTaskStatus status, std::optional<std::vector<Vector2Int>> path) {
  _status = status;
  _path = std::move(path);
}

void PathResult::Initialize(PathSearchResult result) {
  _status = result.Status;
  _path = std::move(result.Path);
  _executionTime = result.ExecutionTime;
}

AStarPathfindingTask::AStarPathfindingTask(WalkabilityTest walkableGetter, Vector2Int start, Vector2Int end,
                                           std::shared_ptr<PathfindingCancellation> cancellation)
    : _walkableGetter(std::move(walkableGetter)),
      _ownerCancellation(std::move(cancellation)),
      _startX(start.X),
      _startY(start.Y),
      _endX(end.X),
      _endY(end.Y) {}

AStarPathfindingTask::~AStarPathfindingTask() = default;

std::optional<std::vector<Vector2Int>> AStarPathfindingTask::Path() const { return _resultPath; }

void AStarPathfindingTask::Cancel() { _cancellation.Cancel(); }

void AStarPathfindingTask::ThrowIfCancelled() const {
  if (_cancellation.IsCancelled() || (_ownerCancellation && _ownerCancellation->IsCancelled()))
    throw PathfindingCanceled{};
}

// Both sums are doubled while a step costs 1, so the estimate can exceed the steps that remain: it
// pulls the search toward the end, and the path found need not be the shortest. For dx 3 and dy 1,
// Manhattan gives 2 * 4 = 8 and Diagonal 2 * (4 + 2 + 1) = 14.
int AStarPathfindingTask::Estimate(int x, int y) const {
  const int dx = std::abs(x - _endX);
  const int dy = std::abs(y - _endY);
  if (_heuristicFormula == HeuristicFormula::Manhattan) return HEURISTIC_ESTIMATE * (dx + dy);
  return HEURISTIC_ESTIMATE * (dx + dy + std::abs(dx - dy) + std::min(dx, dy));
}

void AStarPathfindingTask::Run() {
  StopwatchScope stopwatch(true, [this](float seconds) { _executionTime = seconds; });
  ThrowIfCancelled();
  Lists& lists = Lists::ForThisThread();
  lists.Clear();
  const int directions = _diagonals ? DIAGONALS_DIRECTIONS : DEFAULT_DIRECTIONS;

  // The start is not tested for walkability. It is its own parent and, being expanded first, ends
  // the walk in BuildPath.
  lists.Enqueue(lists.NewNode({.F = HEURISTIC_ESTIMATE,
                               .Gcost = 0,
                               .Hcost = HEURISTIC_ESTIMATE,
                               .X = _startX,
                               .Y = _startY,
                               .ParentX = _startX,
                               .ParentY = _startY}));
  while (true) {
    if (lists.OpenEmpty()) {
      _status = PathfindingTaskStatus::NoPath;
      return;
    }
    ThrowIfCancelled();
    const int current = lists.Dequeue();
    // A copy, since NewNode below may move the array.
    const AStarPathfindingNode node = lists.Node(current);
    if (node.X == _endX && node.Y == _endY) {
      lists.Close(current, false);
      _resultPath = lists.BuildPath();
      _status = PathfindingTaskStatus::Success;
      return;
    }
    // Counts every expansion, repeated cells included: 2001 nodes may be expanded before the next
    // one gives TooLong. The end is tested first, so it still succeeds at that point.
    if (lists.ClosedCount() > SEARCH_LIMIT) {
      _status = PathfindingTaskStatus::TooLong;
      return;
    }
    for (int direction = 0; direction < directions; ++direction) {
      ThrowIfCancelled();
      const int x = node.X + StepTable[direction][0];
      const int y = node.Y + StepTable[direction][1];
      if (!_walkableGetter) throw PathfindingCanceled{};
      if (!_walkableGetter(x, y)) continue;
      // A diagonal step costs the same as a straight one, and the two cells beside it are not
      // looked at.
      const int g = node.Gcost + 1;
      const uint32_t key = GetAxialPositionHash({x, y});
      if (const int open = lists.OpenFind(key); open >= 0 && lists.Node(open).Gcost <= g) continue;
      // A closed cell is opened again when this route to it is shorter, which can happen because
      // the estimate is not a lower bound.
      if (const int closed = lists.ClosedFind(key); closed >= 0 && lists.Node(closed).Gcost <= g) continue;
      const int h = Estimate(x, y);
      lists.Enqueue(
          lists.NewNode({.F = g + h, .Gcost = g, .Hcost = h, .X = x, .Y = y, .ParentX = node.X, .ParentY = node.Y}));
    }
    lists.Close(current, true);
  }
}

Pathfinder::Pathfinder(WalkabilityTest walkabilityGetter, CancellationToken cancellationToken)
    : Pathfinder(std::move(walkabilityGetter), PathfinderParameters{}, std::move(cancellationToken)) {}

Pathfinder::Pathfinder(WalkabilityTest walkabilityGetter, PathfinderParameters parameters,
                       CancellationToken cancellationToken)
    : _walkabilityGetter(std::move(walkabilityGetter)),
      _parameters(parameters),
      _cancellationToken(std::move(cancellationToken)) {
  // The callback holds the shared flag, not this object, so it stays valid after the path finder
  // is gone.
  if (_cancellationToken.CanBeCancelled())
    _tokenRegistration = _cancellationToken.Register([cancellation = _cancellation] { cancellation->Cancel(); });
}

Pathfinder::~Pathfinder() { _cancellation->Cancel(); }

bool Pathfinder::IsWalkable(Vector2Int cell) const { return _walkabilityGetter && _walkabilityGetter(cell.X, cell.Y); }

// Running searches keep their own copy of the test and stop at their next look at the flag.
void Pathfinder::Dispose() {
  _walkabilityGetter = nullptr;
  _cancellation->Cancel();
  _tokenRegistration = {};
}

Pathfinder::SearchContext Pathfinder::MakeSearchContext() const {
  // A disposed path finder hands on no test, and its searches end cancelled when they need one.
  return {_walkabilityGetter, _parameters, _cancellation};
}

// Runs the whole search on the calling thread and lets no exception of Run out: a cancel becomes
// Canceled, anything else Error, both with no path and a time of 0.
PathSearchResult Pathfinder::FindPathAsync(const SearchContext& context, Vector2Int start, Vector2Int end) {
  PathSearchResult result;
  if (context.Cancellation && context.Cancellation->IsCancelled()) {
    result.Status = PathfindingTaskStatus::Canceled;
    return result;
  }
  AStarPathfindingTask task(context.Walkability, start, end, context.Cancellation);
  task.SetHeuristicFormula(context.Parameters.Formula);
  task.SetDiagonals(context.Parameters.Diagonals);
  try {
    task.Run();
    result.Status = task.Status();
    result.Path = task.Path();
    result.ExecutionTime = task.ExecutionTime();
  } catch (const PathfindingCanceled&) {
    result.Status = PathfindingTaskStatus::Canceled;
  } catch (...) {
    result.Status = PathfindingTaskStatus::Error;
  }
  return result;
}

// Searches the ends one after another, so the cost grows with their number. When none succeeds the
// answer is NoPath, even if a search was cancelled or hit its limit. The time returned is that of
// the chosen search alone.
PathSearchResult Pathfinder::FindAnyPathAsync(const SearchContext& context, Vector2Int start,
                                              const std::vector<Vector2Int>& ends) {
  std::vector<PathSearchResult> found;
  for (const Vector2Int end : ends)
    if (PathSearchResult result = FindPathAsync(context, start, end); result.Status == PathfindingTaskStatus::Success)
      found.push_back(std::move(result));
  if (found.empty()) return {.Status = PathfindingTaskStatus::NoPath};
  // Of equally short paths, the first end given wins.
  const auto shortest =
      std::ranges::min_element(found, [](const PathSearchResult& left, const PathSearchResult& right) {
        return left.Path->size() < right.Path->size();
      });
  return std::move(*shortest);
}

namespace {

// Called after the wait, so the object is not made on the worker.
Ref<IPathResult> ToResult(PathSearchResult found) {
  const auto result = New<PathResult>();
  result->Initialize(std::move(found));
  return result;
}

}  // namespace

Task<Ref<IPathResult>> Pathfinder::FindPath(Vector2Int start, Vector2Int end) {
  const SearchContext context = MakeSearchContext();
  co_return ToResult(co_await ComputeOnWorker([context, start, end] { return FindPathAsync(context, start, end); }));
}

void Pathfinder::FindPath(Vector2Int start, Vector2Int end, OnComplete onComplete) {
  FindPathThen(start, end, std::move(onComplete)).Forget();
}

// Takes its arguments by value: they live in the coroutine's frame while the search runs, after
// the caller has returned. A null callback is skipped.
Task<> Pathfinder::FindPathThen(Vector2Int start, Vector2Int end, OnComplete onComplete) {
  const Ref<IPathResult> result = co_await FindPath(start, end);
  if (onComplete) onComplete(result);
}

// An empty list of ends gives NoPath.
Task<Ref<IPathResult>> Pathfinder::FindAnyPath(Vector2Int start, std::vector<Vector2Int> ends) {
  const SearchContext context = MakeSearchContext();
  co_return ToResult(co_await ComputeOnWorker(
      [context, start, ends = std::move(ends)] { return FindAnyPathAsync(context, start, ends); }));
}

}  // namespace Tidewell
