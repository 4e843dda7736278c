/*
 * Declares a toggle that shows one of two views and raises an event when its state changes. A tap
 * passes through the input queue and then the condition, which ChangeValue and SetIsOn do not ask.
 */
#pragma once

#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/scene_object.h"
#include "game/location/input/pointer/input_queue_handler.h"

namespace Tidewell {

// A toggle that a tap changes only while its condition allows.
class ConditionToggle final : public SelfSustainableInputQueueHandler, public IPointerPressHandler {
public:
  bool IsOn() const { return _isOn; }
  void SetIsOn(bool isOn);  // Raises no event.

  // With no condition set, every change is allowed.
  void Setup(std::function<bool()> condition) { _condition = std::move(condition); }
  // False means that the condition refused; a value that is already set returns true but raises no
  // event.
  bool TryChangeValue(bool value);
  void ChangeValue(bool value);

  Event<> SelectedEvent;
  Event<> DeselectedEvent;

private:
  void OnPointerClick(const PointerEvent&) override;

  bool _isOn = false;
  Ref<SceneObject> _selectedView;
  Ref<SceneObject> _deselectedView;
  std::function<bool()> _condition;

  STORED(ConditionToggle, SelfSustainableInputQueueHandler, _isOn, _selectedView, _deselectedView);
};

}  // namespace Tidewell
