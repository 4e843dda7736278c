#pragma once

#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/component.h"

namespace Tidewell {

struct Paint;

// A control. Its graphics darken while it is pressed, and turn grey while it is switched off.
class Selectable : public Component, public IPointerPressHandler {
public:
  // By its own switch and by the canvas groups above it.
  bool IsInteractable() const;
  void SetInteractable(bool isInteractable) { _interactable = isInteractable; }

  void Shade(Paint& paint) const;

protected:
  void OnPointerDown(const PointerEvent&) override { _isPressed = IsInteractable(); }
  void OnPointerUp(const PointerEvent&) override { _isPressed = false; }
  void OnDisable() override { _isPressed = false; }

private:
  bool _interactable = true;
  bool _showsState = true;  // Off for a control that should not look like one, such as a veil.
  bool _isPressed = false;

  STORED(Selectable, Component, _interactable, _showsState);
};

}  // namespace Tidewell
