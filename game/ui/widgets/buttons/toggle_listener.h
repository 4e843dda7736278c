#pragma once

#include "engine/scene/method_call.h"

namespace Tidewell {

// Calls some methods when the toggle of its object goes on, and others when it goes off.
class ToggleListener final : public Component {
  void OnAwake() override;

  std::vector<MethodCall> _selected;
  std::vector<MethodCall> _deselected;

  STORED(ToggleListener, Component, _selected, _deselected);
};

}  // namespace Tidewell
