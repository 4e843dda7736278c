/*
 * Holds what the concrete groups share: which children take part, where aligned content starts,
 * and how a child's rectangle is set. Groups work in positions counted downwards from the upper
 * left, and PlaceChild alone turns these into anchored positions.
 */
#include "engine/canvas/layout/layout_group.h"

#include "engine/canvas/layout/layout_element.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(LayoutGroup);

Padding Padding::FromJson(const Json& json) {
  // A single number is repeated for all four sides.
  const auto [left, top, right, bottom] = Rect::FromJson(json.IsArray() ? json : Json::Array({json, json, json, json}));
  return {left, top, right, bottom};
}

void LayoutGroup::SetPadding(Padding padding) {
  _padding = padding;
  SetDirty();
}

void LayoutGroup::SetChildAlignment(ChildAlignment alignment) {
  _childAlignment = alignment;
  SetDirty();
}

std::vector<Ref<RectTransform>> LayoutGroup::LaidOutChildren() const {
  std::vector<Ref<RectTransform>> children;
  for (const auto& child : Owner()->Children()) {
    const auto element = child->GetComponent<LayoutElement>();
    if (child->IsActiveSelf() && child->GetRect() && !(element && element->IgnoresLayout()))
      children.push_back(child->GetRect());
  }
  return children;
}

float LayoutGroup::OwnSize(Axis axis) const {
  const RectTransform* rect = Owner()->RectOf();
  return rect ? Along(rect->Size(), axis) : 0;
}

float LayoutGroup::AlignmentShare(Axis axis) const {
  // Relies on the order of the enum, three to a row: MiddleRight is 5, so it gives 2 / 2 = 1
  // across and 1 / 2 = 0.5 down.
  const int place = static_cast<int>(_childAlignment);
  return static_cast<float>(axis == Axis::Horizontal ? place % 3 : place / 3) / 2;
}

float LayoutGroup::StartOffset(Axis axis, float length) const {
  return _padding.Before(axis) + (OwnSize(axis) - _padding.Total(axis) - length) * AlignmentShare(axis);
}

bool LayoutGroup::PlaceChild(RectTransform& child, Axis axis, float position, float size) {
  const Vector2 oldSize = child.Size();
  const Vector2 newSize = WithAlong(oldSize, axis, size);
  // With both anchors in the parent's upper left corner, the size delta is the size itself and
  // positions count from that corner.
  child.SetAnchors({0, 1}, {0, 1});
  child.SetSizeDelta(newSize);
  const bool resized = child.Size() != oldSize;
  if (resized) Layout::NoteResized(*child.Owner());
  // Heights grow upwards in the rectangle, so a child at 10 with height 100 and its pivot in the
  // middle gets -10 - 50 = -60.
  const float pivot =
      axis == Axis::Horizontal ? position + size * child.Pivot().X : -position - size * (1 - child.Pivot().Y);
  child.SetAnchoredPosition(WithAlong(child.AnchoredPosition(), axis, pivot));
  return resized;
}

}  // namespace Tidewell
