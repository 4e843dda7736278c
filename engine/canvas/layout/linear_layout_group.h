#pragma once

#include <array>
#include <cstddef>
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
  static size_t IndexOf(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }

  // What the group learnt of a child in its place, until the child is marked, moves or leaves: whether it takes part
  // in the layout, what it wants along each axis (a height at the width it had), and by axis what the children up to
  // it want together and where the last pass left off after it.
  struct ChildMemo {
    const SceneObject* Object = nullptr;
    uint64_t Id = 0;
    bool IgnoresLayout = false;
    bool TakesPart = false;  // Shown, with a rect, and not ignoring layout.
    std::optional<LayoutSize> Horizontal;
    std::optional<std::pair<float, LayoutSize>> Vertical;
    struct Along {
      LayoutSize Size;
      LayoutSize Total;  // Of the children up to this one, without gaps and padding.
      size_t Count = 0;  // Of those that take part.
      float End = 0;     // Where the next child begins along the main axis.
    } Axes[2];
  };
  // By axis, how far the children's memos hold.
  struct AxisMemo {
    size_t Totalled = 0;  // Children whose Size and Total are known.
    size_t Placed = 0;    // Children placed since what the placement hangs on last changed.
    // What every child's place hangs on, as the last placement had it.
    std::optional<std::array<float, 5>> PlacedBy;
  };

  // Reads what changed among the children since the group last asked, and forgets from the first of them on.
  void TakeChanges() const;
  void Forget(size_t from) const;
  // What the children want together along the axis, without gaps and padding, and how many take part.
  const ChildMemo::Along* Totalled(Axis axis) const;
  LayoutSize Total(Axis axis) const;
  LayoutSize MeasureChild(const RectTransform& child, ChildMemo& memo, Axis axis) const;
  void PlaceAlong(Axis axis) const;
  void PlaceAcross(Axis axis) const;
  // From the first child whose place may have changed: all of them when what every place hangs on changed.
  size_t PlaceFrom(Axis axis, std::array<float, 5> placedBy) const;
  void ForgetAxis(Axis axis, size_t from) const;
  void PlaceInRoom(RectTransform& child, size_t index, Axis axis, float position, float room) const;

  float _spacing = 0;
  bool _childControlWidth = false;
  bool _childControlHeight = false;
  bool _childForceExpandWidth = false;
  bool _childForceExpandHeight = false;
  // By the children's places. A list that is told of new, changed or gone rows measures and places only those and
  // the rows after them.
  mutable std::vector<ChildMemo> _memos;
  mutable AxisMemo _axes[2];
  mutable uint64_t _rearranged = 0;  // The owner's count of its children's rearrangements, as the memos know it.
  mutable bool _idsRise = true;      // The memos' ids rise with the children's places.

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
