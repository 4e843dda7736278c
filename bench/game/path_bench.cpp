/*
 * Compares the game's pathfinder with the A* search of Boost Graph on one grid, from the first
 * corner to the opposite one. Both take their cells from the same fixed draw, numbered row by row:
 * the pathfinder through a walkability callback, Boost as a graph with an edge between open
 * neighbours. Grid and graph are built before the timed loops, so building them is not measured. A
 * search that finds no way marks its benchmark as failed.
 */
#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <random>

#include "bench/measured.h"
#include "game/location/pathfinding/pathfinder.h"
#include "game/location/tiles/location_tiles_module.h"

namespace Tidewell {
namespace {

constexpr int Side = 128;

// A fifth of the cells blocked, by a fixed draw; the corners of the start and of the goal are kept open.
std::vector<bool> OpenCells() {
  std::mt19937 random(1);
  std::vector<bool> open(Side * Side);
  // The standard fixes this generator's sequence, and no distribution, whose results may differ
  // between libraries, comes in between, so the grid is the same everywhere.
  for (int i = 0; i < Side * Side; ++i) open[i] = random() % 5 != 0;
  // An index is row * 128 + column: 0 is the start, 1 and 128 its neighbours in the next column
  // and row; 16383 is the goal (127, 127), 16255 and 16382 its neighbours in the row and column
  // before.
  for (const int i : {0, 1, 128, 16255, 16382, 16383}) open[i] = true;
  return open;
}

// The walkability of a tiled location over that grid, kept as its tiles module keeps it.
std::shared_ptr<LocationWalkability> Walkability() {
  const auto walkability = std::make_shared<LocationWalkability>(0, 0, Side, Side);
  const std::vector<bool> open = OpenCells();
  for (int i = 0; i < Side * Side; ++i)
    walkability->Set(i, open[i] ? LocationWalkabilityFlags{} : LocationWalkabilityFlags::Blocked);
  return walkability;
}

void Search(benchmark::State& state, PathfinderParameters parameters) {
  const auto walkability = Walkability();
  const Pathfinder::SearchContext context{.Walkability =
                                              [walkability](int column, int row) {
                                                return walkability->IsWalkable(
                                                    {column, row}, LocationWalkabilityFlags::LockedOnlyFlags);
                                              },
                                          .Parameters = parameters,
                                          .Cancellation = std::make_shared<PathfindingCancellation>()};
  size_t cells = 0;
  for (auto _ : Measured(state)) {
    const PathSearchResult result = Pathfinder::FindPathAsync(context, {0, 0}, {Side - 1, Side - 1});
    if (result.Status != PathfindingTaskStatus::Success) {
      state.SkipWithError("no path");
      return;
    }
    cells = result.Path->size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["cells"] = static_cast<double>(cells);
}

void Path128(benchmark::State& state) { Search(state, {.Formula = HeuristicFormula::Manhattan, .Diagonals = false}); }

// What the walking character uses.
void Path128Diagonal(benchmark::State& state) { Search(state, {}); }

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
public:
  explicit GoalVisitor(Vertex goal) : _goal(goal) {}
  void examine_vertex(Vertex vertex, const Graph&) const {
    // Throwing is how a visitor ends Boost's search early. A vertex gets here as it leaves the
    // queue, and since the heuristic is consistent, the shortest way to it is known by then.
    if (vertex == _goal) throw FoundGoal{};
  }

private:
  Vertex _goal;
};

class Distance : public boost::astar_heuristic<Graph, int> {
public:
  int operator()(Vertex vertex) const {
    const int column = static_cast<int>(vertex) % Side;
    const int row = static_cast<int>(vertex) / Side;
    // The steps left to (127, 127) with nothing in the way: 254 at cell 0, 252 at cell 129, 0 at
    // the goal. With each edge costing 1 this never overestimates, which A* needs to find a
    // shortest way.
    return 254 - column - row;
  }
};

void Path128BoostGraph(benchmark::State& state) {
  const std::vector<bool> open = OpenCells();
  Graph graph(Side * Side);
  for (int row = 0; row < Side; ++row)
    for (int column = 0; column < Side; ++column) {
      const int i = row * Side + column;
      if (!open[i]) continue;
      // Edges are undirected, so linking to the next column and the next row covers all four
      // sides. The bound on the column keeps cell 127 from being joined to cell 128, which starts
      // the next row.
      if (column + 1 < Side && open[i + 1]) boost::add_edge(i, i + 1, 1, graph);
      if (row + 1 < Side && open[i + Side]) boost::add_edge(i, i + Side, 1, graph);
    }
  const Vertex goal = Side * Side - 1;
  bool found = false;
  for (auto _ : Measured(state)) {
    found = false;
    try {
      boost::astar_search(graph, Vertex{0}, Distance{}, boost::visitor(GoalVisitor(goal)));
    } catch (const FoundGoal&) {
      found = true;
    }
    benchmark::DoNotOptimize(found);
  }
  if (!found) state.SkipWithError("no path");
}

BENCHMARK(Path128)->Name("Path/128")->Unit(benchmark::kMicrosecond);
BENCHMARK(Path128BoostGraph)->Name("Path/128/BoostGraph")->Unit(benchmark::kMicrosecond);
BENCHMARK(Path128Diagonal)->Name("Path/128/Diagonal")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
