/*
 * Switches a toggle and its looks, and switches off the others of its group first.
 */
#include "engine/canvas/controls/toggle.h"

#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(ToggleGroup);
REGISTER_STORED(Toggle);

void Toggle::SetOn(bool isOn) {
  if (isOn == _isOn) return;
  // The others get false, which skips this branch, so the recursion ends there.
  if (isOn && _group)
    for (const auto& other : _group->Owner()->GetComponentsInChildren<Toggle>(Inactive::Include))
      if (other->_group.Lock() == _group.Lock()) other->SetOn(false);
  SetOnWithoutNotify(isOn);
  OnValueChanged.Invoke(isOn);
}

void Toggle::SetOnWithoutNotify(bool isOn) {
  _isOn = isOn;
  if (_onLook) _onLook->SetActive(isOn);
  if (_offLook) _offLook->SetActive(!isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  // In a group a click can only switch on, never off.
  if (IsInteractable()) SetOn(!_isOn || _group);
}

}  // namespace Tidewell
