#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

// A counter of the top bar whose icon swells when something lands on it.
class PunchingCounter : public SimpleUiElement {
protected:
  void DoPunchAnimation(const Ref<SceneObject>& icon) const;

private:
  float _animationScaleModifier = 1.2f;
  float _animationDuration = 0.15f;

  STORED(PunchingCounter, SimpleUiElement, _animationScaleModifier, _animationDuration);
};

}  // namespace Tidewell
