#pragma once

#include "engine/canvas/layout/layout.h"

namespace Tidewell {

// Says by hand how much room its object wants in a group, over whatever its other components say.
class LayoutElement final : public Component, public ILayoutElement {
public:
  LayoutSize Measure(Axis axis) const override {
    return {Along(_min, axis), Along(_preferred, axis), Along(_flexible, axis)};
  }
  int LayoutPriority() const override { return 1; }

  bool IgnoresLayout() const { return _ignoreLayout; }
  void SetIgnoreLayout(bool ignores);
  void SetMinSize(Vector2 size);
  void SetPreferredSize(Vector2 size);

private:
  void OnEnable() override { Layout::MarkForRebuild(Owner()); }
  void OnDisable() override { Layout::MarkForRebuild(Owner()); }

  Vector2 _min{-1, -1};
  Vector2 _preferred{-1, -1};
  Vector2 _flexible{-1, -1};
  bool _ignoreLayout = false;

  STORED(LayoutElement, Component, _min, _preferred, _flexible, _ignoreLayout);
};

// Gives its object the size that the object's content wants.
class ContentSizeFitter final : public LayoutController {
public:
  enum class Fit { Unconstrained, MinSize, PreferredSize };
  NESTED_ENUM_NAMES(Fit, Unconstrained, MinSize, PreferredSize);

  void SetLayout(Axis axis) override;
  void SetVerticalFit(Fit fit) { _verticalFit = fit; }

private:
  Fit _horizontalFit = Fit::Unconstrained;
  Fit _verticalFit = Fit::Unconstrained;

  STORED(ContentSizeFitter, LayoutController, _horizontalFit, _verticalFit);
};

}  // namespace Tidewell
