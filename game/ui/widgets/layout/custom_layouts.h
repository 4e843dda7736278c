#pragma once

#include "engine/canvas/layout/grid_layout_group.h"

namespace Tidewell {

// A grid with a fixed number of columns or rows, whose last, incomplete line is spread evenly.
class CustomGridLayoutGroup final : public GridLayoutGroup {
  Vector2 PositionOf(const Cell& cell) const override;

  STORED(CustomGridLayoutGroup, GridLayoutGroup);
};

// Sizes its object after another rectangle, plus padding.
class CustomContentSizeFitter final : public LayoutController {
public:
  void SetLayout(Axis axis) override;

private:
  Weak<RectTransform> _targetRect;
  bool _horizontalFit = false;
  bool _verticalFit = false;
  Vector2 _padding;
  bool _holdMinimumSize = false;
  Vector2 _minimalSize;

  STORED(CustomContentSizeFitter, LayoutController, _targetRect, _horizontalFit, _verticalFit, _padding,
         _holdMinimumSize, _minimalSize);
};

// Gives its object its preferred size, up to limits; a limit of 0 is none.
class ContentMaxSizeFilter final : public LayoutController {
public:
  float MaxWidth() const { return _maxWidth; }
  void SetMaxWidth(float width);
  float MaxHeight() const { return _maxHeight; }
  void SetMaxHeight(float height);

  void SetLayout(Axis axis) override;

  // Laid out again whenever this object changes.
  Weak<SceneObject> RelayoutParent;

private:
  void OnEnable() override { Refresh(); }
  void OnRectChanged() override { Refresh(); }
  void Refresh() const;

  float _maxWidth = 0;
  float _maxHeight = 0;

  STORED(ContentMaxSizeFilter, LayoutController, _maxWidth, _maxHeight, RelayoutParent);
};

// Reports changes of its rectangle's size.
class BehaviourEventsComponent final : public Component {
public:
  Event<> OnChangeDimension;

private:
  void OnRectChanged() override;

  Vector2 _lastSize;

  STORED(BehaviourEventsComponent, Component);
};

}  // namespace Tidewell
