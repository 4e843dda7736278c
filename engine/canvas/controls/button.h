#pragma once

#include "engine/canvas/controls/selectable.h"
#include "engine/scene/method_call.h"

namespace Tidewell {

class Button : public Selectable {
public:
  // Does what a tap does.
  void Press();

  // Swallows the click that ends the current press, as when holding the button showed its tooltip.
  void SkipClick() { _skipClick = true; }

  Event<> OnClick;

protected:
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent&) override;

private:
  std::vector<MethodCall> _onClick;
  bool _skipClick = false;

  STORED(Button, Selectable, _onClick);
};

}  // namespace Tidewell
