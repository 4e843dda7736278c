/*
 * Adds layout rules that the stock components lack: a grid that spreads its incomplete line, two
 * controllers that set their own size one axis at a time, and a component that reports size
 * changes. The layout calls PositionOf and SetLayout; the setters of ContentMaxSizeFilter only
 * store a limit and ask for a new pass.
 */
#include "game/ui/widgets/layout/custom_layouts.h"

#include <algorithm>

#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(CustomGridLayoutGroup);
REGISTER_STORED(CustomContentSizeFitter);
REGISTER_STORED(ContentMaxSizeFilter);
REGISTER_STORED(BehaviourEventsComponent);

Vector2 CustomGridLayoutGroup::PositionOf(const Cell& cell) const {
  const Vector2 regular = GridLayoutGroup::PositionOf(cell);
  const int leftOver = cell.ChildCount % ConstraintCount();
  // With no cells left over every index passes this test, so only an incomplete line goes further.
  if (GetConstraint() == Constraint::Flexible || cell.Index < cell.ChildCount - leftOver) return regular;

  const Axis axis = GetConstraint() == Constraint::FixedColumnCount ? Axis::Horizontal : Axis::Vertical;
  const float length = Along(CellSize(), axis);
  // The free length is shared out before, between and after the cells. With 5 cells in 3 columns,
  // 2 are left over; at a width of 500 and cells of 100 the gap is (500 - 200) / 3 = 100, and the
  // cells start at 100 and 300.
  const float gap = (OwnSize(axis) - length * static_cast<float>(leftOver)) / static_cast<float>(leftOver + 1);
  // From a right or a lower corner the line fills from that end, over its own cells rather than the grid's.
  const bool fromFarEnd = axis == Axis::Horizontal
                              ? StartCorner() == Corner::UpperRight || StartCorner() == Corner::LowerRight
                              : StartCorner() == Corner::LowerLeft || StartCorner() == Corner::LowerRight;
  const int inLine = cell.Index - (cell.ChildCount - leftOver);
  const auto place = static_cast<float>(fromFarEnd                 ? leftOver - 1 - inLine
                                        : axis == Axis::Horizontal ? cell.Place.X
                                                                   : cell.Place.Y);
  return WithAlong(regular, axis, Along(cell.GridOrigin, axis) + gap + (gap + length) * place);
}

void CustomContentSizeFitter::SetLayout(Axis axis) {
  // An axis that is not fitted keeps the size it has.
  if (!Alive(_targetRect) || !(axis == Axis::Horizontal ? _horizontalFit : _verticalFit)) return;
  const float size = Along(_targetRect->Size() + _padding, axis);
  SetOwnSize(axis, _holdMinimumSize ? std::max(size, Along(_minimalSize, axis)) : size);
}

void ContentMaxSizeFilter::SetMaxWidth(float width) {
  _maxWidth = width;
  Refresh();
}

void ContentMaxSizeFilter::SetMaxHeight(float height) {
  _maxHeight = height;
  Refresh();
}

void ContentMaxSizeFilter::SetLayout(Axis axis) {
  const float preferred = Layout::SizeOf(*Owner(), axis).Preferred;
  const float limit = Along({_maxWidth, _maxHeight}, axis);
  SetOwnSize(axis, limit > 0 ? std::min(preferred, limit) : preferred);
}

void ContentMaxSizeFilter::Refresh() const {
  // A limit set while disabled is not lost, as OnEnable refreshes again.
  if (!IsActiveAndEnabled()) return;
  SetDirty();
  if (Alive(RelayoutParent)) Layout::MarkForRebuild(RelayoutParent.Lock());
}

void BehaviourEventsComponent::OnRectChanged() {
  // The exchange stores the new size and yields the old one, so a call that leaves the size
  // unchanged raises no event.
  if (std::exchange(_lastSize, GetRect()->Size()) != GetRect()->Size()) OnChangeDimension.Invoke();
}

}  // namespace Tidewell
