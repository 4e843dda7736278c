#pragma once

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
  struct MeasuredChild {
    Ref<RectTransform> Rect;
    LayoutSize Size;
  };
  // The children that it lays out, each with what it wants along the axis, and what they want together.
  std::vector<MeasuredChild> MeasureChildren(Axis axis) const;
  LayoutSize Total(const std::vector<MeasuredChild>& children, Axis axis) const;
  LayoutSize MeasureChild(const RectTransform& child, Axis axis) const;
  void PlaceAlong(Axis axis) const;
  void PlaceAcross(Axis axis) const;
  void PlaceInRoom(RectTransform& child, Axis axis, float position, float room) const;

  float _spacing = 0;
  bool _childControlWidth = false;
  bool _childControlHeight = false;
  bool _childForceExpandWidth = false;
  bool _childForceExpandHeight = false;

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
