#pragma once

#include "engine/canvas/pointer/pointer_event.h"
#include "engine/tween/easing.h"
#include "game/location/input/pointer/input_queue_handler.h"

namespace Tidewell {

class Tween;

// Scales a rectangle, its own unless another is named, while the pointer is down on it. Both effects keep the depth
// scale at 1: flattened to 0 it could not be inverted, and a press would no longer find the rectangle under it.
class ButtonAnimationModule final : public SelfSustainableInputQueueHandler, public IPointerPressHandler {
public:
  static constexpr float DURATION = 0.15f;

  void OnPointerDown(const PointerEvent&) override { Animate(ToScale); }
  void OnPointerUp(const PointerEvent&) override { Animate(FromScale); }

  Vector2 FromScale{1, 1};
  Vector2 ToScale{0.92f, 0.92f};

private:
  void Animate(Vector2 scale);

  Weak<SceneObject> _target;

  STORED(ButtonAnimationModule, SelfSustainableInputQueueHandler, FromScale, ToScale, _target);
};

// Scales its object while the pointer is over it.
class UiElementHoverEffect final : public SelfSustainableInputQueueHandler, public IPointerHoverHandler {
public:
  void OnPointerEnter(const PointerEvent&) override { Animate(_toScale); }
  void OnPointerExit(const PointerEvent&) override { Animate(_fromScale); }

private:
  void OnDisable() override;
  void Animate(Vector2 scale);

  Vector2 _fromScale{1, 1};
  Vector2 _toScale{1.05f, 1.05f};
  float _duration = 0.2f;
  Easing _easeType = Easing::InOutSine;
  Ref<Tween> _change;

  STORED(UiElementHoverEffect, SelfSustainableInputQueueHandler, _fromScale, _toScale, _duration, _easeType);
};

}  // namespace Tidewell
