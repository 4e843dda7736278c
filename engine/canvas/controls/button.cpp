/*
 * Answers a press, if the button is enabled and interactable, with stored calls first and
 * subscribed handlers second.
 */
#include "engine/canvas/controls/button.h"

namespace Tidewell {

REGISTER_STORED(Button);

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  // Keeps the button alive if a handler drops the last other reference to it.
  const Ref<Button> held = this;
  for (const MethodCall& call : _onClick) call.Invoke();
  OnClick.Invoke();
}

}  // namespace Tidewell
