/*
 * Switches the toggle at three depths: SetIsOn sets the state and the views, ChangeValue also
 * raises an event if the value differs, and TryChangeValue asks the condition before that.
 */
#include "game/ui/popups/settings/condition_toggle.h"

namespace Tidewell {

void ConditionToggle::SetIsOn(bool isOn) {
  _isOn = isOn;
  _selectedView->SetActive(isOn);
  _deselectedView->SetActive(!isOn);
}

bool ConditionToggle::TryChangeValue(bool value) {
  if (_condition && !_condition()) return false;
  ChangeValue(value);
  return true;
}

void ConditionToggle::ChangeValue(bool value) {
  if (value == _isOn) return;
  SetIsOn(value);
  (value ? SelectedEvent : DeselectedEvent).Invoke();
}

void ConditionToggle::OnPointerClick(const PointerEvent&) {
  // The value is negated when the queued input runs, not at the tap, so two queued taps switch
  // there and back.
  QueueInput([this] { TryChangeValue(!_isOn); });
}

REGISTER_STORED(ConditionToggle);

}  // namespace Tidewell
