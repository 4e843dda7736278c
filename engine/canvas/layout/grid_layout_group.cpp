/*
 * Lays the children out in a grid whose cells share one size. Measure and SetLayout both ask
 * UsedCells for the columns and rows, so the size the group asks for and the places it gives
 * follow the same rule. SetLayout turns each index into a column and row, mirrors them for the
 * start corner, and has PositionOf turn them into a position.
 */
#include "engine/canvas/layout/grid_layout_group.h"

#include <algorithm>

#include "engine/scene/rect_transform.h"

namespace Tidewell {

REGISTER_STORED(GridLayoutGroup);

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
  _constraint = constraint;
  _constraintCount = count;
  SetDirty();
}

LayoutSize GridLayoutGroup::Measure(Axis axis) const {
  const Vector2Int used = UsedCells(static_cast<int>(LaidOutChildren().size()));
  const float length = GetPadding().Total(axis) + LengthOf(axis == Axis::Horizontal ? used.X : used.Y, axis);
  return {length, length};
}

void GridLayoutGroup::SetLayout(Axis axis) {
  const auto children = LaidOutChildren();
  const int count = static_cast<int>(children.size());
  const Vector2Int used = UsedCells(count);
  const Vector2 origin{StartOffset(Axis::Horizontal, LengthOf(used.X, Axis::Horizontal)),
                       StartOffset(Axis::Vertical, LengthOf(used.Y, Axis::Vertical))};
  for (int index = 0; const auto& child : children) {
    // With three columns, index 4 lands in column 1 of row 1. Without children the loop body never
    // runs, so the zeros from UsedCells divide nothing.
    Vector2Int place = _startAxis == Axis::Horizontal ? Vector2Int{index % used.X, index / used.X}
                                                      : Vector2Int{index / used.Y, index % used.Y};
    if (_startCorner == Corner::UpperRight || _startCorner == Corner::LowerRight) place.X = used.X - 1 - place.X;
    if (_startCorner == Corner::LowerLeft || _startCorner == Corner::LowerRight) place.Y = used.Y - 1 - place.Y;

    // The columns can depend on the height, which is known only in the second pass.
    const Vector2 position = PositionOf({index++, count, place, origin});
    PlaceChild(*child, Axis::Horizontal, position.X, _cellSize.X);
    if (axis == Axis::Vertical) PlaceChild(*child, Axis::Vertical, position.Y, _cellSize.Y);
  }
}

Vector2 GridLayoutGroup::PositionOf(const Cell& cell) const {
  return cell.GridOrigin + (_cellSize + _spacing) * Vector2(cell.Place.X, cell.Place.Y);
}

Vector2Int GridLayoutGroup::UsedCells(int childCount) const {
  if (childCount == 0) return {};
  // The limited side is settled first and the other is rounded up: 7 children in 3 columns need (7
  // + 3 - 1) / 3 = 3 rows. A fixed count above the number of children shrinks to that number.
  const bool isFlexible = _constraint == Constraint::Flexible;
  const bool limitsColumns = isFlexible ? _startAxis == Axis::Horizontal : _constraint == Constraint::FixedColumnCount;
  const int limited = std::min(childCount, isFlexible ? CellsThatFit(_startAxis) : ConstraintCount());
  const int other = (childCount + limited - 1) / limited;
  return limitsColumns ? Vector2Int{limited, other} : Vector2Int{other, limited};
}

int GridLayoutGroup::CellsThatFit(Axis axis) const {
  const float step = Along(_cellSize + _spacing, axis);
  // One spacing is added because the last cell has no gap after it: 320 of room with cells of 100
  // and gaps of 10 gives 330 / 110 = 3 cells. The small extra keeps rounding from losing a cell
  // that fits exactly.
  const float room = OwnSize(axis) - GetPadding().Total(axis) + Along(_spacing, axis) + 0.001f;
  // A step of zero or less sets no limit; UsedCells then cuts the answer down to the number of
  // children.
  return step > 0 ? std::max(1, FloorToInt(room / step)) : INT32_MAX;
}

float GridLayoutGroup::LengthOf(int cells, Axis axis) const {
  return cells == 0 ? 0 : static_cast<float>(cells) * Along(_cellSize + _spacing, axis) - Along(_spacing, axis);
}

}  // namespace Tidewell
