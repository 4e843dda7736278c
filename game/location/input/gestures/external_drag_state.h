#pragma once

#include "base/events/subscription.h"
#include "game/location/input/gestures/state.h"

namespace Tidewell {

// A tool or a part of the interface is being dragged; the map keeps still until that ends.
class ExternalDragState final : public State {
public:
  using State::State;

  void OnEnter() override;
  void OnExit() override { _dragEnd.Reset(); }

private:
  Subscription _dragEnd;
};

}  // namespace Tidewell
