#pragma once

#include "engine/canvas/layout/layout.h"

namespace Tidewell {

// Keeps its object's rectangle at one ratio of width to height: one side follows the other, or the rectangle lies
// inside its parent, or covers it, centred on the parent's pivot. A picture that must not be stretched on a screen
// of another shape sits on one.
class AspectRatioFitter final : public LayoutController {
public:
  enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
  NESTED_ENUM_NAMES(AspectMode, None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent);

  AspectMode GetAspectMode() const { return _aspectMode; }
  void SetAspectMode(AspectMode mode);
  float AspectRatio() const { return _aspectRatio; }
  void SetAspectRatio(float ratio);

  // Has the rectangle worked out again in this frame's layout; a template may also call it by name.
  void SetDirty() { LayoutController::SetDirty(); }

  void SetLayout(Axis axis) override;

private:
  void OnEnable() override;

  // The size that the ratio asks for, or nothing along an axis that this mode leaves alone.
  std::optional<float> SizeAlong(Axis axis) const;

  AspectMode _aspectMode = AspectMode::None;
  float _aspectRatio = 1;

  STORED(AspectRatioFitter, LayoutController, _aspectMode, _aspectRatio);
};

}  // namespace Tidewell
