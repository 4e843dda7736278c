#include "engine/canvas/layout/linear_layout_group.h"

#include <algorithm>

#include "engine/scene/rect_transform.h"

namespace Tidewell {

REGISTER_STORED(LinearLayoutGroup);
REGISTER_STORED(HorizontalLayoutGroup);
REGISTER_STORED(VerticalLayoutGroup);

void LinearLayoutGroup::SetSpacing(float spacing) {
  _spacing = spacing;
  SetDirty();
}

LayoutSize LinearLayoutGroup::Measure(Axis axis) const { return Total(MeasureChildren(axis), axis); }

std::vector<LinearLayoutGroup::MeasuredChild> LinearLayoutGroup::MeasureChildren(Axis axis) const {
  std::vector<MeasuredChild> measured;
  for (auto& child : LaidOutChildren()) {
    const LayoutSize size = MeasureChild(*child, axis);
    measured.push_back({std::move(child), size});
  }
  return measured;
}

LayoutSize LinearLayoutGroup::Total(const std::vector<MeasuredChild>& children, Axis axis) const {
  const bool isMain = axis == MainAxis();
  LayoutSize total{0, 0, 0};
  for (const auto& child : children)
    for (const auto field : {&LayoutSize::Min, &LayoutSize::Preferred, &LayoutSize::Flexible})
      total.*field = isMain ? total.*field + child.Size.*field : std::max(total.*field, child.Size.*field);
  const float gaps = isMain && !children.empty() ? _spacing * static_cast<float>(children.size() - 1) : 0;
  const float extra = gaps + GetPadding().Total(axis);
  return {total.Min + extra, total.Preferred + extra, total.Flexible};
}

LayoutSize LinearLayoutGroup::MeasureChild(const RectTransform& child, Axis axis) const {
  const float own = Along(child.Size(), axis);
  LayoutSize size = Controls(axis) ? Layout::SizeOf(*child.Owner(), axis) : LayoutSize{own, own, 0};
  if (axis == Axis::Horizontal ? _childForceExpandWidth : _childForceExpandHeight)
    size.Flexible = std::max(size.Flexible, 1.0f);
  return size;
}

void LinearLayoutGroup::SetLayout(Axis axis) { axis == MainAxis() ? PlaceAlong(axis) : PlaceAcross(axis); }

// Everyone gets the minimum, then as much of the preferred size as there is, then a share of the rest.
void LinearLayoutGroup::PlaceAlong(Axis axis) const {
  const auto children = MeasureChildren(axis);
  const LayoutSize total = Total(children, axis);
  const float surplus = std::max(0.0f, OwnSize(axis) - total.Preferred);
  const float surplusPerShare = total.Flexible > 0 ? surplus / total.Flexible : 0;
  const float generosity = InverseLerp(total.Min, total.Preferred, OwnSize(axis));
  const bool fills = total.Flexible > 0 || surplus == 0;

  float position = fills ? GetPadding().Before(axis) : StartOffset(axis, total.Preferred - GetPadding().Total(axis));
  for (const auto& [child, size] : children) {
    const float room = Lerp(size.Min, size.Preferred, generosity) + size.Flexible * surplusPerShare;
    PlaceInRoom(*child, axis, position, room);
    position += room + _spacing;
  }
}

void LinearLayoutGroup::PlaceAcross(Axis axis) const {
  const float inner = OwnSize(axis) - GetPadding().Total(axis);
  for (const auto& [child, size] : MeasureChildren(axis)) {
    const float room = Clamp(inner, size.Min, size.Flexible > 0 ? inner : size.Preferred);
    PlaceInRoom(*child, axis, StartOffset(axis, room), room);
  }
}

void LinearLayoutGroup::PlaceInRoom(RectTransform& child, Axis axis, float position, float room) const {
  const float size = Controls(axis) ? room : Along(child.Size(), axis);
  PlaceChild(child, axis, position + (room - size) * AlignmentShare(axis), size);
}

}  // namespace Tidewell
