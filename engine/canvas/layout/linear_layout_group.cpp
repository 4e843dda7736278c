/*
 * Places children one after another along the main axis and each on its own across it. A memo for
 * each child keeps its measured size, the running totals up to it and where the next one starts,
 * so work resumes at the first child that changed. Measuring and placing both go through Totalled,
 * which first takes in the changes; only then do the marks for how far totals and places hold mean
 * anything.
 */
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

LayoutSize LinearLayoutGroup::Measure(Axis axis) const { return Total(axis); }

// The group hears of a child that was marked or laid out. Children that were only added at the end leave the others
// in their places; otherwise it looks at each child, and only as far as who stands in its place.
void LinearLayoutGroup::TakeChanges() const {
  // Asking also empties the record of changes, so everything in it has to reach the memos before
  // this method returns.
  const Layout::ChangedChildren changed = Layout::TakeChangedChildren(*this);
  const SceneObject& owner = *Owner();
  const auto& children = owner.Children();
  const auto renew = [](ChildMemo& memo, const SceneObject& child) {
    const auto element = child.GetComponent<LayoutElement>();
    memo = {.Object = &child, .Id = child.Id(), .IgnoresLayout = element && element->IgnoresLayout()};
    memo.TakesPart = child.IsActiveSelf() && child.RectOf() && !memo.IgnoresLayout;
  };
  // The first place whose totals and position no longer hold; the number of children means that
  // all still do.
  size_t from = children.size();
  // With no memos left, one of the branches below renews every child from place 0.
  if (changed.All) _memos.clear();
  if (std::exchange(_rearranged, owner.ChildrenRearranged()) != owner.ChildrenRearranged() ||
      _memos.size() > children.size()) {
    // A shorter list still has to lower the marks to its new end, even when no remaining child
    // moved.
    from = std::min(_memos.size(), children.size());
    _memos.resize(children.size());
    for (size_t index = 0; index < children.size(); ++index) {
      const SceneObject& child = *children[index];
      ChildMemo& memo = _memos[index];
      // The id is compared as well as the address, since a new object can stand where a destroyed
      // one was in memory.
      if (memo.Object == &child && memo.Id == child.Id() &&
          memo.TakesPart == (child.IsActiveSelf() && child.RectOf() && !memo.IgnoresLayout))
        continue;
      renew(memo, child);
      from = std::min(from, index);
    }
    _idsRise = Layout::RisesOn(_memos, 0, true);
  } else if (_memos.size() < children.size()) {
    from = _memos.size();
    _memos.resize(children.size());
    for (size_t index = from; index < children.size(); ++index) renew(_memos[index], *children[index]);
    _idsRise = Layout::RisesOn(_memos, from, _idsRise);
  }
  // A marked child is renewed even in its old place, which drops its measured sizes so that they
  // are asked for again.
  if (!changed.All && !changed.Ids.empty())
    for (const size_t index : Layout::PlacesOf<ChildMemo>(changed.Ids, _memos, _idsRise)) {
      renew(_memos[index], *children[index]);
      from = std::min(from, index);
    }
  Forget(from);
}

void LinearLayoutGroup::Forget(size_t from) const {
  for (const Axis axis : {Axis::Horizontal, Axis::Vertical}) ForgetAxis(axis, from);
}

void LinearLayoutGroup::ForgetAxis(Axis axis, size_t from) const {
  AxisMemo& memo = _axes[IndexOf(axis)];
  // The marks only move back here, so a change further on cannot hide an earlier one that is still
  // waiting.
  memo.Totalled = std::min(memo.Totalled, from);
  memo.Placed = std::min(memo.Placed, from);
}

// The running totals of the children, kept from the first child that changed since.
const LinearLayoutGroup::ChildMemo::Along* LinearLayoutGroup::Totalled(Axis axis) const {
  TakeChanges();
  const size_t at = IndexOf(axis);
  const bool isMain = axis == MainAxis();
  const auto& children = Owner()->Children();
  AxisMemo& axisMemo = _axes[at];
  for (size_t index = axisMemo.Totalled; index < _memos.size(); ++index) {
    ChildMemo& memo = _memos[index];
    ChildMemo::Along& along = memo.Axes[at];
    // A child that takes no part passes on the totals before it, so the last memo holds the whole.
    // Preferred sizes of 50, hidden, 30 run 50, 50, 80 along the main axis, with counts 1, 1, 2.
    const ChildMemo::Along* before = index > 0 ? &_memos[index - 1].Axes[at] : nullptr;
    along.Total = before ? before->Total : LayoutSize{0, 0, 0};
    along.Count = before ? before->Count : 0;
    const RectTransform* rect = memo.TakesPart && index < children.size() ? children[index]->RectOf() : nullptr;
    if (!rect) continue;
    along.Size = MeasureChild(*rect, memo, axis);
    // Sizes add up along the main axis; across it the largest counts.
    for (const auto field : {&LayoutSize::Min, &LayoutSize::Preferred, &LayoutSize::Flexible})
      along.Total.*field =
          isMain ? along.Total.*field + along.Size.*field : std::max(along.Total.*field, along.Size.*field);
    ++along.Count;
  }
  axisMemo.Totalled = _memos.size();
  // Points into the memos, so it holds only until they are next resized.
  return _memos.empty() ? nullptr : &_memos.back().Axes[at];
}

LayoutSize LinearLayoutGroup::Total(Axis axis) const {
  const ChildMemo::Along* last = Totalled(axis);
  const LayoutSize total = last ? last->Total : LayoutSize{0, 0, 0};
  const size_t count = last ? last->Count : 0;
  // Three children with a spacing of 10 have two gaps, 20 in all. Hidden and ignored children add
  // none.
  const float gaps = axis == MainAxis() && count > 0 ? _spacing * static_cast<float>(count - 1) : 0;
  const float extra = gaps + GetPadding().Total(axis);
  return {total.Min + extra, total.Preferred + extra, total.Flexible};
}

LayoutSize LinearLayoutGroup::MeasureChild(const RectTransform& child, ChildMemo& memo, Axis axis) const {
  const Vector2 own = child.Size();
  // Along an axis that the group does not control, a child's present size is both its minimum and
  // its preferred size.
  LayoutSize size{Along(own, axis), Along(own, axis), 0};
  if (Controls(axis) && axis == Axis::Horizontal) {
    if (!memo.Horizontal) memo.Horizontal = Layout::SizeOf(*memo.Object, axis);
    size = *memo.Horizontal;
  } else if (Controls(axis)) {
    // A height measured at another width is asked for again.
    if (!memo.Vertical || memo.Vertical->first != own.X)
      memo.Vertical.emplace(own.X, Layout::SizeOf(*memo.Object, axis));
    size = memo.Vertical->second;
  }
  if (axis == Axis::Horizontal ? _childForceExpandWidth : _childForceExpandHeight)
    size.Flexible = std::max(size.Flexible, 1.0f);
  return size;
}

void LinearLayoutGroup::SetLayout(Axis axis) { axis == MainAxis() ? PlaceAlong(axis) : PlaceAcross(axis); }

// The children from the first one that changed are placed again, unless what every place hangs on has changed.
size_t LinearLayoutGroup::PlaceFrom(Axis axis, std::array<float, 5> placedBy) const {
  AxisMemo& memo = _axes[IndexOf(axis)];
  // Has to run after Totalled, which may have lowered the mark read here. Any difference in the
  // five values moves every child, so placing starts over.
  if (memo.PlacedBy != placedBy) memo.Placed = 0;
  memo.PlacedBy = placedBy;
  return std::exchange(memo.Placed, _memos.size());
}

// Everyone gets the minimum, then as much of the preferred size as there is, then a share of the rest.
void LinearLayoutGroup::PlaceAlong(Axis axis) const {
  const LayoutSize total = Total(axis);
  // With 400 of room and preferred sizes of 100 and 200, of which only the first is flexible with
  // a share of 1, the surplus of 100 goes to the first and both get 200.
  const float surplus = std::max(0.0f, OwnSize(axis) - total.Preferred);
  const float surplusPerShare = total.Flexible > 0 ? surplus / total.Flexible : 0;
  // Between the total minimum and the total preferred size, each child gets the same fraction of
  // its own span: 200 of room between 100 and 300 gives 0.5.
  const float generosity = InverseLerp(total.Min, total.Preferred, OwnSize(axis));
  // Only a surplus that nobody takes up is left to the alignment. Otherwise the children start at
  // the padding, and when they do not fit they run over at the far end.
  const bool fills = total.Flexible > 0 || surplus == 0;
  const float start = fills ? GetPadding().Before(axis) : StartOffset(axis, total.Preferred - GetPadding().Total(axis));

  const size_t at = IndexOf(axis);
  const auto& children = Owner()->Children();
  const size_t from = PlaceFrom(axis, {start, generosity, surplusPerShare, _spacing, AlignmentShare(axis)});
  // The end kept for the child before already includes the spacing after it.
  float position = from > 0 ? _memos[from - 1].Axes[at].End : start;
  for (size_t index = from; index < _memos.size(); ++index) {
    ChildMemo& memo = _memos[index];
    if (RectTransform* rect = memo.TakesPart && index < children.size() ? children[index]->RectOf() : nullptr) {
      const LayoutSize& size = memo.Axes[at].Size;
      const float room = Lerp(size.Min, size.Preferred, generosity) + size.Flexible * surplusPerShare;
      PlaceInRoom(*rect, index, axis, position, room);
      position += room + _spacing;
    }
    // Also kept for a child that takes no part, since a later pass may resume right behind it.
    memo.Axes[at].End = position;
  }
}

void LinearLayoutGroup::PlaceAcross(Axis axis) const {
  // Called for the memos and sizes it brings up to date; the total itself is not needed across.
  Totalled(axis);
  const float inner = OwnSize(axis) - GetPadding().Total(axis);
  const size_t at = IndexOf(axis);
  const auto& children = Owner()->Children();
  const size_t from =
      PlaceFrom(axis, {OwnSize(axis), GetPadding().Before(axis), GetPadding().Total(axis), AlignmentShare(axis), 0});
  for (size_t index = from; index < _memos.size(); ++index) {
    RectTransform* rect = _memos[index].TakesPart && index < children.size() ? children[index]->RectOf() : nullptr;
    if (!rect) continue;
    const LayoutSize& size = _memos[index].Axes[at].Size;
    // With 300 inside the padding, a child that prefers 100 gets 100, or all 300 if it is
    // flexible.
    const float room = Clamp(inner, size.Min, size.Flexible > 0 ? inner : size.Preferred);
    PlaceInRoom(*rect, index, axis, StartOffset(axis, room), room);
  }
}

// A child that is given another width may want another height; one that keeps its width keeps what it wants.
void LinearLayoutGroup::PlaceInRoom(RectTransform& child, size_t index, Axis axis, float position, float room) const {
  // A child whose size is not controlled keeps it and is aligned within its room: 100 in a room of
  // 200, centred, moves in by 50.
  const float size = Controls(axis) ? room : Along(child.Size(), axis);
  if (PlaceChild(child, axis, position + (room - size) * AlignmentShare(axis), size) && axis == Axis::Horizontal)
    ForgetAxis(Axis::Vertical, index);
}

}  // namespace Tidewell
