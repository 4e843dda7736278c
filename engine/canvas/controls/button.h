/*
 * Declares a control whose tap and direct Press take one path, so code can trigger it just as the
 * player does.
 */
#pragma once

#include "engine/canvas/controls/selectable.h"
#include "engine/scene/method_call.h"

namespace Tidewell {

class Button : public Selectable {
public:
  // Does what a tap does.
  void Press();

  Event<> OnClick;

protected:
  void OnPointerClick(const PointerEvent&) override { Press(); }

private:
  // Stored with the button, unlike the handlers of OnClick.
  std::vector<MethodCall> _onClick;

  STORED(Button, Selectable, _onClick);
};

}  // namespace Tidewell
