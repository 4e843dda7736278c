#include "engine/canvas/controls/button.h"

#include <utility>

namespace Tidewell {

REGISTER_STORED(Button);

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  const Ref<Button> held = this;
  for (const MethodCall& call : _onClick) call.Invoke();
  OnClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent& event) {
  _skipClick = false;
  Selectable::OnPointerDown(event);
}

void Button::OnPointerClick(const PointerEvent&) {
  if (!std::exchange(_skipClick, false)) Press();
}

}  // namespace Tidewell
