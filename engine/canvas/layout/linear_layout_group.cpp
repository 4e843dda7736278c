#include "engine/canvas/layout/linear_layout_group.h"

#include <algorithm>

#include "engine/canvas/layout/layout_element.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(LinearLayoutGroup);
REGISTER_STORED(HorizontalLayoutGroup);
REGISTER_STORED(VerticalLayoutGroup);

void LinearLayoutGroup::SetSpacing(float spacing) {
  _spacing = spacing;
  SetDirty();
}

LayoutSize LinearLayoutGroup::Measure(Axis axis) const { return Total(MeasureChildren(axis), axis); }

// The children that LaidOutChildren gives, with what Layout::SizeOf says of each; both are kept for a child until it is
// marked, as SizeOf keeps them, so that a walk over the rows that did not change reads only their objects and rects.
std::vector<LinearLayoutGroup::MeasuredChild> LinearLayoutGroup::MeasureChildren(Axis axis) const {
  const Layout::ChangedChildren changed = Layout::TakeChangedChildren(*this);
  const auto& children = Owner()->Children();
  if (changed.All) _memos.clear();
  _memos.resize(children.size());
  std::vector<MeasuredChild> measured;
  measured.reserve(children.size());
  for (size_t index = 0; index < children.size(); ++index) {
    const SceneObject& child = *children[index];
    ChildMemo& memo = _memos[index];
    if (memo.Object != &child || memo.Id != child.Id() || changed.Has(child.Id())) {
      const auto element = child.GetComponent<LayoutElement>();
      memo = {.Object = &child, .Id = child.Id(), .IgnoresLayout = element && element->IgnoresLayout()};
    }
    RectTransform* const rect = child.RectOf();
    if (!child.IsActiveSelf() || !rect || memo.IgnoresLayout) continue;
    measured.push_back({rect, MeasureChild(*rect, memo, axis)});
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

LayoutSize LinearLayoutGroup::MeasureChild(const RectTransform& child, ChildMemo& memo, Axis axis) const {
  const Vector2 own = child.Size();
  LayoutSize size{Along(own, axis), Along(own, axis), 0};
  if (Controls(axis) && axis == Axis::Horizontal) {
    if (!memo.Horizontal) memo.Horizontal = Layout::SizeOf(*memo.Object, axis);
    size = *memo.Horizontal;
  } else if (Controls(axis)) {
    if (!memo.Vertical || memo.Vertical->first != own.X)
      memo.Vertical.emplace(own.X, Layout::SizeOf(*memo.Object, axis));
    size = memo.Vertical->second;
  }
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
