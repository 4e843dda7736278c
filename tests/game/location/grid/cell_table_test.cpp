/*
 * Checks that CellTable finds values by cell within a rectangle and keeps them when a write
 * outside makes it grow.
 */
#include "game/location/grid/cell_table.h"

#include <gtest/gtest.h>

namespace Tidewell {
namespace {

TEST(CellTable, HoldsAValueACellAndWidensToTakeInACellOutside) {
  CellTable<int> table;
  EXPECT_EQ(table.Find({0, 0}), nullptr);
  table.Reset({2, 3}, {6, 5});
  EXPECT_EQ(*table.Find({2, 3}), 0);
  EXPECT_EQ(table.Find({6, 3}), nullptr);
  EXPECT_EQ(table.Find({1, 3}), nullptr);
  table[{5, 4}] = 7;
  // The upper corner is exclusive: columns 2 to 5 and rows 3 to 4 make 4 * 2 = 8 cells.
  EXPECT_EQ(table.Values().size(), 8u);

  table[{-1, 8}] = 3;
  table[{9, 0}] = 4;
  EXPECT_EQ(table.Min(), (Vector2Int{-1, 0}));
  // One past the furthest column 9 and row 8.
  EXPECT_EQ(table.Max(), (Vector2Int{10, 9}));
  EXPECT_EQ(*table.Find({5, 4}), 7);
  EXPECT_EQ(*table.Find({-1, 8}), 3);
  EXPECT_EQ(*table.Find({9, 0}), 4);
  EXPECT_EQ(*table.Find({0, 0}), 0);

  // An empty table starts from the first cell written.
  CellTable<int> fresh;
  fresh[{-4, 2}] = 1;
  EXPECT_EQ(fresh.Values().size(), 1u);
  EXPECT_EQ(*fresh.Find({-4, 2}), 1);
}

}  // namespace
}  // namespace Tidewell
