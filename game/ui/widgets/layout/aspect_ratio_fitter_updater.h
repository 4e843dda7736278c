#pragma once

#include "engine/scene/component.h"

namespace Tidewell {

// Has the aspect-ratio fitter of its object work its rectangle out again as soon as the object is made, so that an
// element shown for the first time starts at the right shape.
class AspectRatioFitterUpdater final : public Component {
  void OnAwake() override;

  STORED(AspectRatioFitterUpdater, Component);
};

}  // namespace Tidewell
