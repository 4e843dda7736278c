#pragma once

#include "engine/scene/component.h"

namespace Tidewell {

class ConfirmButton;
class TextTarget;

// The price of a speed-up, on the button that pays it.
class SpeedUpBaseSkipObject final : public Component {
public:
  Ref<TextTarget> Cost;
  Ref<ConfirmButton> Button;

private:
  void OnValidate() override;

  STORED(SpeedUpBaseSkipObject, Component, Cost, Button);
};

}  // namespace Tidewell
