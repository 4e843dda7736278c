#pragma once

#include "game/ui/targets/base_ui_handler.h"
#include "game/ui/widgets/conditions/condition_target.h"

namespace Tidewell {

class CanvasGroup;

// A part that shows while its conditions hold; with `_showGrayScaleEffect` it is grey then, and always shows.
class VisibilityTarget final : public ConditionTarget {
public:
  // Without a canvas group, it is the whole element that goes.
  void SetVisibility(bool visibility) const;

private:
  void OnValidate() override;

  Ref<CanvasGroup> _canvasGroup;

  STORED(VisibilityTarget, ConditionTarget, _canvasGroup);
};

class VisibilityHandler final : public BaseUiHandler<VisibilityTarget> {
public:
  void AddTarget(const Ref<VisibilityTarget>& target) override;

private:
  static Task<> OnUpdate(Ref<VisibilityTarget> target);

  STORED(VisibilityHandler, BaseUiHandler);
};

}  // namespace Tidewell
