/*
 * Declares a layout group that fills cells of one size from a chosen corner and along a chosen
 * axis, with PositionOf left open for derived grids to place cells differently.
 */
#pragma once

#include "engine/canvas/layout/layout_group.h"

namespace Tidewell {

// Cells of one size, filled line by line.
class GridLayoutGroup : public LayoutGroup {
public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  NESTED_ENUM_NAMES(Corner, UpperLeft, UpperRight, LowerLeft, LowerRight);
  NESTED_ENUM_NAMES(Constraint, Flexible, FixedColumnCount, FixedRowCount);

  LayoutSize Measure(Axis axis) const override;
  void SetLayout(Axis axis) override;

  Corner StartCorner() const { return _startCorner; }
  Vector2 CellSize() const { return _cellSize; }
  Vector2 Spacing() const { return _spacing; }
  Constraint GetConstraint() const { return _constraint; }
  // A stored count below 1 reads as 1, because UsedCells divides by it.
  int ConstraintCount() const { return _constraintCount < 1 ? 1 : _constraintCount; }
  void SetConstraint(Constraint constraint, int count);

protected:
  // PositionOf here needs only the place and the origin; the index and the child count are there
  // for an override. The place is already mirrored for the start corner.
  struct Cell {
    int Index;
    int ChildCount;
    Vector2Int Place;  // Column and row.
    Vector2 GridOrigin;
  };

  // The upper left corner of a cell.
  virtual Vector2 PositionOf(const Cell& cell) const;

private:
  Vector2Int UsedCells(int childCount) const;
  int CellsThatFit(Axis axis) const;
  float LengthOf(int cells, Axis axis) const;

  Corner _startCorner = Corner::UpperLeft;
  // Horizontal fills row after row, Vertical column after column. Under Flexible it also picks the
  // side whose room limits the cells.
  Axis _startAxis = Axis::Horizontal;
  Vector2 _cellSize{100, 100};
  Vector2 _spacing;
  Constraint _constraint = Constraint::Flexible;
  // Has no effect while the constraint is Flexible.
  int _constraintCount = 2;

  STORED(GridLayoutGroup, LayoutGroup, _startCorner, _startAxis, _cellSize, _spacing, _constraint, _constraintCount);
};

}  // namespace Tidewell
