/*
 * Exercises grid searches and the character view that walks along cells. The search tests call
 * static functions with a SearchContext, which carries the walkability test, the parameters and
 * the cancellation, and then read the status and the path together. The worker tests go through a
 * Pathfinder object instead, whose answers are awaited or arrive by callback. The view tests cover
 * facing, path length, which ways turn into jumps, and the checks made while a figure's asset
 * loads.
 */
#include "game/location/pathfinding/pathfinder.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/assets/assets.h"
#include "engine/scene/scene_object.h"
#include "game/location/tiles/location_character_view.h"
#include "tests/support/engine_test.h"

namespace Tidewell {
namespace {

// A grid drawn in text: '#' is blocked, anything else open; outside the text is blocked.
Pathfinder::SearchContext Grid(std::vector<std::string> rows, PathfinderParameters parameters = {}) {
  // The rows are captured by value because the test function is called after Grid has returned and
  // its parameter is gone.
  return {.Walkability =
              [rows](int column, int row) {
                // The row is checked before the column, since the width is read from rows[row];
                // rows may differ in length.
                return row >= 0 && row < static_cast<int>(rows.size()) && column >= 0 &&
                       column < static_cast<int>(rows[row].size()) && rows[row][column] != '#';
              },
          .Parameters = parameters,
          .Cancellation = std::make_shared<PathfindingCancellation>()};
}

// Four directions only, which makes the expected cell counts below easy to work out by hand.
constexpr PathfinderParameters Straight{.Formula = HeuristicFormula::Manhattan, .Diagonals = false};

TEST(PathfinderTest, CellKeyPacksANegativeColumnAsItsLowBits) {
  EXPECT_EQ(GetAxialPositionHash({1, 2}), 0x00010002u);
  EXPECT_EQ(GetAxialPositionHash({-1, 2}), 0xFFFF0002u);
  // The column fills the upper 16 bits and the row the lower 16. A row of -1 must be cut to FFFF
  // before the two are joined, or its sign bits would overwrite the column 3.
  EXPECT_EQ(GetAxialPositionHash({3, -1}), 0x0003FFFFu);
  EXPECT_NE(GetAxialPositionHash({-1, 0}), GetAxialPositionHash({0, -1}));
}

TEST(PathfinderTest, EstimatesWeighTheDistanceTwice) {
  // Null is enough for the first and last arguments because only Estimate is called and no search
  // is run. The goal is (3, 1).
  AStarPathfindingTask task(nullptr, {0, 0}, {3, 1}, nullptr);
  task.SetHeuristicFormula(HeuristicFormula::Manhattan);
  // Three columns and one row away make 4, weighed twice.
  EXPECT_EQ(task.Estimate(0, 0), 8);
  task.SetHeuristicFormula(HeuristicFormula::Diagonal);
  EXPECT_EQ(task.Estimate(0, 0), 14);
  EXPECT_EQ(task.Estimate(3, 1), 0);
}

TEST(PathfinderTest, FindsPathsAndEndsEachWayItMay) {
  struct Case {
    const char* Name;
    std::vector<std::string> Rows;
    Vector2Int Start, End;
    PathfinderParameters Parameters;
    PathfindingTaskStatus Status;
    // Cells on the path with both ends counted, or 0 where no path is expected. Round the wall it
    // is two down, four across and two up: 8 steps, so 9 cells.
    size_t Cells;
  };
  const std::vector<Case> cases = {
      {"start is end", {"...", "..."}, {1, 1}, {1, 1}, Straight, PathfindingTaskStatus::Success, 1},
      {"straight line", {"....."}, {0, 0}, {4, 0}, Straight, PathfindingTaskStatus::Success, 5},
      {"round a wall", {"..#..", "..#..", "....."}, {0, 0}, {4, 0}, Straight, PathfindingTaskStatus::Success, 9},
      {"enclosed start", {"###", "#.#", "###", "..."}, {1, 1}, {0, 3}, Straight, PathfindingTaskStatus::NoPath, 0},
      {"unwalkable end", {"...", "..#"}, {0, 0}, {2, 1}, Straight, PathfindingTaskStatus::NoPath, 0},
      // A diagonal step slips between two blocked cells.
      {"diagonal squeeze", {".#", "#."}, {0, 0}, {1, 1}, {}, PathfindingTaskStatus::Success, 2},
      {"no squeeze in four directions", {".#", "#."}, {0, 0}, {1, 1}, Straight, PathfindingTaskStatus::NoPath, 0},
  };
  for (const Case& test : cases) {
    const PathSearchResult result = Pathfinder::FindPathAsync(Grid(test.Rows, test.Parameters), test.Start, test.End);
    EXPECT_EQ(result.Status, test.Status) << test.Name;
    // The path is tested before it is read, since a failed search leaves it empty; a count of 0
    // then stands for its absence.
    EXPECT_EQ(result.Path ? result.Path->size() : 0, test.Cells) << test.Name;
    if (result.Path) {
      EXPECT_EQ(result.Path->front(), test.Start) << test.Name;
      EXPECT_EQ(result.Path->back(), test.End) << test.Name;
    }
  }
}

TEST(PathfinderTest, ASearchThatNeedsTooManyExpansionsEndsTooLong) {
  // An open plain with an unwalkable goal: the search spreads until its limit.
  const auto context =
      Pathfinder::SearchContext{.Walkability = [](int column, int row) { return !(column == 500 && row == 500); },
                                .Parameters = Straight,
                                .Cancellation = std::make_shared<PathfindingCancellation>()};
  // The plain has no border, so the search cannot run out of cells and end as NoPath, as it does
  // with the unwalkable end in the small grid above.
  const PathSearchResult result = Pathfinder::FindPathAsync(context, {0, 0}, {500, 500});
  EXPECT_EQ(result.Status, PathfindingTaskStatus::TooLong);
  EXPECT_FALSE(result.Path);
}

TEST(PathfinderTest, OfEqualEstimatesTheOlderNodeLeavesFirst) {
  // From the middle of an open field, the first direction of the table (up) is taken before the others of equal F.
  const PathSearchResult result =
      Pathfinder::FindPathAsync(Grid({".....", ".....", "....."}, Straight), {2, 1}, {2, 0});
  ASSERT_EQ(result.Status, PathfindingTaskStatus::Success);
  EXPECT_EQ(*result.Path, (std::vector<Vector2Int>{{2, 1}, {2, 0}}));
  // Both ways round a wall are as long: the search keeps to the first that the table tries.
  const PathSearchResult around = Pathfinder::FindPathAsync(Grid({"...", ".#.", "..."}, Straight), {1, 0}, {1, 2});
  ASSERT_EQ(around.Status, PathfindingTaskStatus::Success);
  // Five cells either way, but through column 2 rather than column 0. Changing the order of the
  // directions, or how ties are broken, changes this list.
  EXPECT_EQ(*around.Path, (std::vector<Vector2Int>{{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}}));
}

TEST(PathfinderTest, ACancelledSearchEndsCancelledWithoutAPath) {
  auto context = Grid({"....."});
  // Cancelled before the search is called, so no time is spent and ExecutionTime stays 0.
  context.Cancellation->Cancel();
  const PathSearchResult result = Pathfinder::FindPathAsync(context, {0, 0}, {4, 0});
  EXPECT_EQ(result.Status, PathfindingTaskStatus::Canceled);
  EXPECT_FALSE(result.Path);
  EXPECT_EQ(result.ExecutionTime, 0);

  // A disposed path finder hands its searches no test: they end cancelled.
  auto gone = Grid({"....."});
  // The cancellation in this context is untouched, so the status comes from the missing
  // walkability test alone.
  gone.Walkability = nullptr;
  EXPECT_EQ(Pathfinder::FindPathAsync(gone, {0, 0}, {4, 0}).Status, PathfindingTaskStatus::Canceled);
}

TEST(PathfinderTest, FindAnyPathTakesTheShortestSuccess) {
  const auto context = Grid({"......", "####.#", "......"}, Straight);
  EXPECT_EQ(Pathfinder::FindAnyPathAsync(context, {0, 0}, {}).Status, PathfindingTaskStatus::NoPath);
  // Both goals lie in the wall, and the outcome is the same as for an empty list of goals.
  const PathSearchResult failed = Pathfinder::FindAnyPathAsync(context, {0, 0}, {{0, 1}, {1, 1}});
  EXPECT_EQ(failed.Status, PathfindingTaskStatus::NoPath);
  EXPECT_FALSE(failed.Path);
  // The goals are not ranked by distance as the crow flies: (0, 2) is two rows away, but the only
  // gap is at column 4, so its path takes 11 cells. (5, 0) takes 6 and (4, 0) takes 5, which wins
  // although it is listed last.
  const PathSearchResult nearest = Pathfinder::FindAnyPathAsync(context, {0, 0}, {{0, 2}, {5, 0}, {4, 0}});
  ASSERT_EQ(nearest.Status, PathfindingTaskStatus::Success);
  EXPECT_EQ(nearest.Path->back(), (Vector2Int{4, 0}));
}

class PathfinderWorkerTest : public EngineTest {};

TEST_F(PathfinderWorkerTest, SearchesOnAWorkerAndAnswersOnTheMainThread) {
  const auto context = Grid({"....", "....", "...."});
  const auto pathfinder = New<Pathfinder>(context.Walkability, Straight);
  const Ref<IPathResult> result = Await(pathfinder->FindPath({0, 0}, {3, 2}));
  EXPECT_TRUE(result->IsDone());
  EXPECT_EQ(result->Status(), PathfindingTaskStatus::Success);
  // Three steps across and two down, plus the start.
  EXPECT_EQ(result->Path()->size(), 6u);

  Ref<IPathResult> called;
  pathfinder->FindPath({0, 0}, {1, 0}, [&](Ref<IPathResult> answer) { called = answer; });
  // The callback writes to a local by reference, so the test has to keep the loop running until
  // the answer is in.
  RunUntil([&] { return called != nullptr; });
  EXPECT_EQ(called->Status(), PathfindingTaskStatus::Success);

  EXPECT_FALSE(New<PathResult>()->IsDone());
}

TEST_F(PathfinderWorkerTest, APathFinderWhoseTokenIsCancelledSearchesNothing) {
  CancellationSource source;
  // Every cell is walkable, so nothing but the token can keep this search from succeeding.
  const auto pathfinder = New<Pathfinder>([](int, int) { return true; }, source.Token());
  source.Cancel();
  EXPECT_EQ(Await(pathfinder->FindPath({0, 0}, {3, 3}))->Status(), PathfindingTaskStatus::Canceled);
  pathfinder->Dispose();
  // FindAnyPath answers NoPath where FindPath answered Canceled, so a caller cannot count on its
  // status to recognise a cancellation.
  EXPECT_EQ(Await(pathfinder->FindAnyPath({0, 0}, {{1, 1}}))->Status(), PathfindingTaskStatus::NoPath);
}

// The explorer's facing and walking lengths.
TEST(LocationCharacterViewTest, FacesByTheStepAndHoldsItNearABoundary) {
  using enum LocationCharacterDirection;
  // Each step starts at (0, 0). The angles noted below grow from +Y towards +X, so (0, 1) is 0 and
  // (1, 0) is pi/2.
  struct Case {
    LocationCharacterDirection Current;
    Vector2Int To;
    LocationCharacterDirection Expected;
  };
  // Each facing covers a quarter turn, with boundaries at the diagonals. There the current facing
  // is kept only if it borders on that boundary: at 5pi/4 both UpRight and UpLeft stay, while at
  // 7pi/4 UpRight is no neighbour and gives way to DownLeft.
  const std::vector<Case> cases = {
      {UpRight, {0, 1}, DownLeft},   // angle 0
      {DownLeft, {1, 1}, DownLeft},  // pi/4, within the band of a boundary of its own: held
      {UpLeft, {1, 0}, DownRight},   // pi/2
      {UpRight, {1, 0}, DownRight},  // pi/2
      {UpRight, {0, -1}, UpRight},   // pi
      {UpRight, {-1, -1}, UpRight},  // 5pi/4, held
      {UpLeft, {-1, -1}, UpLeft},    // held from the other side
      {UpRight, {-1, 0}, UpLeft},    // 3pi/2
      {UpRight, {-1, 1}, DownLeft},  // 7pi/4
  };
  for (const Case& test : cases)
    EXPECT_EQ(LocationCharacterView::CalculateDirection(test.Current, {0, 0}, test.To), test.Expected)
        << test.To.X << "," << test.To.Y;
}

TEST(LocationCharacterViewTest, MeasuresStraightAndDiagonalSteps) {
  // Three straight steps add 1 in all to the 0.5 that a lone cell measures.
  EXPECT_FLOAT_EQ(LocationCharacterView::GetPathLength({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 1.5f);
  EXPECT_FLOAT_EQ(LocationCharacterView::GetPathLength({{0, 0}, {1, 1}}), 0.5f + 0.73f);
  // A path with no step in it still has a length above zero.
  EXPECT_FLOAT_EQ(LocationCharacterView::GetPathLength({{0, 0}}), 0.5f);
}

class LocationCharacterViewFixture : public EngineTest {};

TEST_F(LocationCharacterViewFixture, ShortAndLongWaysBecomeJumps) {
  const auto view = SceneObject::Create("Explorer")->AddComponent<LocationCharacterView>();
  // Two cells: two steps toward the target, then the target and a free cell beside it (here itself: no map).
  std::vector<Vector2Int> shortWay{{0, 0}, {5, -3}};
  EXPECT_TRUE(view->ProcessPath(shortWay));
  // The path is rewritten in place and the start is dropped. The difference (5, -3) gives a step
  // of (1, -1), taken twice, before the jump to the target.
  EXPECT_EQ(shortWay, (std::vector<Vector2Int>{{1, -1}, {2, -2}, {5, -3}, {5, -3}}));

  std::vector<Vector2Int> longWay;
  for (int i = 0; i <= 14; ++i) longWay.push_back({i, 0});
  EXPECT_TRUE(view->ProcessPath(longWay));
  // Fifteen cells go in and fifteen come out, so the size does not show that this became a jump;
  // the returned true does.
  EXPECT_EQ(longWay.size(), 15u);

  // Far apart but walked in few steps, or long but ending close by: a walk.
  std::vector<Vector2Int> diagonal{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
  EXPECT_FALSE(view->ProcessPath(diagonal));
  std::vector<Vector2Int> loop{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1},
                               {0, 2}, {1, 2}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {0, 3}};
  // Sixteen cells, one more than the straight way that became a jump, but the end (0, 3) is only
  // three rows from the start. The number of cells alone does not decide.
  EXPECT_FALSE(view->ProcessPath(loop));
}

// A figure whose clips name one facing twice, an action with no clip or a clip its skeleton lacks, is refused as its
// template loads, rather than when the map that it walks on starts.
TEST_F(LocationCharacterViewFixture, AFigureWithATwiceNamedEmptyOrUnknownActionIsRefused) {
  const auto figure = [](const std::string& states) {
    return R"({ "components": [{ "$type": "LocationCharacterView", "_animationStates": [)" + states + "] }] }";
  };
  // Valid by itself; listed twice, it names the facing UpRight of Stand twice, across two entries
  // instead of within one.
  const std::string stand =
      R"({ "_stateType": "Stand", "_animations": [{ "_direction": "UpRight", "_animationName": "a" }] })";
  AddAsset("Figures/Sound.json", figure(stand));
  // No skeleton is named in this figure, so the clip name "a" has nothing to be checked against
  // and the asset loads.
  EXPECT_NO_THROW(Assets::Load<SceneObject>("Figures/Sound"));
  const std::vector<std::string> broken = {
      stand + ", " + stand,
      R"({ "_stateType": "Walk", "_animations": [{ "_direction": "UpLeft", "_animationName": "a" },
                                               { "_direction": "UpLeft", "_animationName": "b" }] })",
      R"({ "_stateType": "Walk", "_animations": [] })",
  };
  for (size_t index = 0; index < broken.size(); ++index) {
    const std::string address = "Figures/Broken" + std::to_string(index);
    AddAsset(address + ".json", figure(broken[index]));
    EXPECT_THROW(Assets::Load<SceneObject>(address), ContentError) << broken[index];
  }

  // "@Figure" points at the child of that name, whose skeleton has the single clip "stand". The
  // parameter is the clip that the view asks for, so "stand" loads and "sit" does not.
  const auto skeletal = [](const std::string& clip) {
    return R"({ "components": [{ "$type": "LocationCharacterView", "_skeletonAnimation": "@Figure", "_animationStates": [
      { "_stateType": "Stand", "_animations": [{ "_direction": "UpRight", "_animationName": ")" +
           clip + R"(" }] }] }],
      "children": [{ "name": "Figure", "components": [
        { "$type": "SkeletonAnimation", "_data": { "_clips": { "stand": { "length": 1, "x": 1 } } } }] }] })";
  };
  AddAsset("Figures/Standing.json", skeletal("stand"));
  EXPECT_NO_THROW(Assets::Load<SceneObject>("Figures/Standing"));
  AddAsset("Figures/Sitting.json", skeletal("sit"));
  // Caught by hand because the message is checked too: it has to name the clip that was not found.
  // Without ADD_FAILURE, a load that raised nothing would let the test pass.
  try {
    Assets::Load<SceneObject>("Figures/Sitting");
    ADD_FAILURE() << "a clip that the skeleton lacks loaded";
  } catch (const ContentError& error) {
    EXPECT_TRUE(std::string(error.what()).contains("no animation \"sit\"")) << error.what();
  }
}

}  // namespace
}  // namespace Tidewell
