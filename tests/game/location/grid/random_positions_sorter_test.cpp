#include "game/location/grid/random_positions_sorter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tidewell {
namespace {

// Distinct cells of a square, in an order that is neither by row nor by column.
std::vector<Vector2Int> Cells(int count) {
  std::vector<Vector2Int> cells;
  const int side = static_cast<int>(std::ceil(std::sqrt(count)));
  for (int i = 0; i < count; ++i) {
    const int scrambled = static_cast<int>((static_cast<int64_t>(i) * 7919) % std::max(count, 1));
    cells.push_back({scrambled % std::max(side, 1), scrambled / std::max(side, 1)});
  }
  return cells;
}

TEST(RandomPositionsSorter, ShuffleGivesDistinctCellsTheOrderOfSortAndDrawsAsMany) {
  for (const int count : {0, 1, 2, 7, 300, 5000, 70000}) {
    SCOPED_TRACE(count);
    RandomPositionsSorter sorting(42), shuffling(42);
    auto sorted = Cells(count), shuffled = sorted;
    sorting.Sort(sorted);
    shuffling.Shuffle(shuffled);
    EXPECT_EQ(sorted, shuffled);
    const auto byCell = [](Vector2Int a, Vector2Int b) { return std::pair(a.X, a.Y) < std::pair(b.X, b.Y); };
    auto cells = Cells(count);
    std::ranges::sort(cells, byCell);
    std::ranges::sort(shuffled, byCell);
    EXPECT_EQ(shuffled, cells);
    // Both drew one number a cell, so the generators go on alike.
    EXPECT_EQ(sorting.RandomNumber(0, 1 << 30), shuffling.RandomNumber(0, 1 << 30));
  }
}

TEST(RandomPositionsSorter, SortPutsCellsInTheOrderThatCompareAnswersUntilClear) {
  RandomPositionsSorter sorter(7);
  auto cells = Cells(6000);
  sorter.Sort(cells);
  for (size_t i = 1; i < cells.size(); ++i) ASSERT_EQ(sorter.Compare(cells[i - 1], cells[i]), -1) << i;
  EXPECT_EQ(sorter.Compare(cells[5], cells[5]), 0);
  // A cell seen again keeps its number; after Clear the cells draw new ones, in another order.
  auto again = Cells(6000);
  sorter.Sort(again);
  EXPECT_EQ(again, cells);
  sorter.Clear();
  sorter.Sort(again);
  EXPECT_NE(again, cells);
}

}  // namespace
}  // namespace Tidewell
