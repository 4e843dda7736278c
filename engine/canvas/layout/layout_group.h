#pragma once

#include "engine/canvas/layout/layout.h"

namespace Tidewell {

// In content: one number, or [left, top, right, bottom].
struct Padding {
  static Padding FromJson(const Json& json);

  float Before(Axis axis) const { return axis == Axis::Horizontal ? Left : Top; }
  float Total(Axis axis) const { return axis == Axis::Horizontal ? Left + Right : Top + Bottom; }

  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
};

enum class ChildAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
ENUM_NAMES(ChildAlignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
           LowerCenter, LowerRight);

// Places the active children of its object. Positions count from the upper left, to the right and downwards.
class LayoutGroup : public LayoutController, public ILayoutElement {
public:
  bool IsGroup() const final { return true; }

  const Padding& GetPadding() const { return _padding; }
  void SetPadding(Padding padding);
  void SetChildAlignment(ChildAlignment alignment);

protected:
  std::vector<Ref<RectTransform>> LaidOutChildren() const;

  float OwnSize(Axis axis) const;
  float AlignmentShare(Axis axis) const;

  // Where content of that length begins, by the padding and the alignment.
  float StartOffset(Axis axis, float length) const;

  // Whether the child's size changed.
  static bool PlaceChild(RectTransform& child, Axis axis, float position, float size);

  void OnChildrenChanged() override { SetDirty(); }

private:
  Padding _padding;
  ChildAlignment _childAlignment = ChildAlignment::UpperLeft;

  STORED(LayoutGroup, LayoutController, _padding, _childAlignment);
};

}  // namespace Tidewell
