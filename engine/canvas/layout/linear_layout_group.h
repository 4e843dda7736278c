#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/canvas/layout/layout_group.h"

namespace Tidewell {

// A row or a column. Children keep their own sizes along an axis unless the group controls them there.
class LinearLayoutGroup : public LayoutGroup {
public:
  LayoutSize Measure(Axis axis) const override;
  void SetLayout(Axis axis) override;

  float Spacing() const { return _spacing; }
  void SetSpacing(float spacing);

private:
  virtual Axis MainAxis() const = 0;

  bool Controls(Axis axis) const { return axis == Axis::Horizontal ? _childControlWidth : _childControlHeight; }
  // A child in the middle of a pass, which holds it.
  struct MeasuredChild {
    RectTransform* Rect;
    LayoutSize Size;
  };
  // What the group learnt of the child in its place, until the child is marked: whether it stands outside the
  // layout, and what it wants along each axis (a height at the width it had).
  struct ChildMemo {
    const SceneObject* Object = nullptr;
    uint64_t Id = 0;
    bool IgnoresLayout = false;
    std::optional<LayoutSize> Horizontal;
    std::optional<std::pair<float, LayoutSize>> Vertical;
  };
  // The children that it lays out, each with what it wants along the axis, and what they want together.
  std::vector<MeasuredChild> MeasureChildren(Axis axis) const;
  LayoutSize Total(const std::vector<MeasuredChild>& children, Axis axis) const;
  LayoutSize MeasureChild(const RectTransform& child, ChildMemo& memo, Axis axis) const;
  void PlaceAlong(Axis axis) const;
  void PlaceAcross(Axis axis) const;
  void PlaceInRoom(RectTransform& child, Axis axis, float position, float room) const;

  float _spacing = 0;
  bool _childControlWidth = false;
  bool _childControlHeight = false;
  bool _childForceExpandWidth = false;
  bool _childForceExpandHeight = false;
  // By the children's places. A list that grows measures only its new rows, and the rows that changed.
  mutable std::vector<ChildMemo> _memos;

  STORED(LinearLayoutGroup, LayoutGroup, _spacing, _childControlWidth, _childControlHeight, _childForceExpandWidth,
         _childForceExpandHeight);
};

class HorizontalLayoutGroup final : public LinearLayoutGroup {
  Axis MainAxis() const override { return Axis::Horizontal; }

  STORED(HorizontalLayoutGroup, LinearLayoutGroup);
};

class VerticalLayoutGroup final : public LinearLayoutGroup {
  Axis MainAxis() const override { return Axis::Vertical; }

  STORED(VerticalLayoutGroup, LinearLayoutGroup);
};

}  // namespace Tidewell
