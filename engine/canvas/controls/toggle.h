#pragma once

#include "engine/canvas/controls/selectable.h"

namespace Tidewell {

// Of the toggles that name it, one is on at a time.
class ToggleGroup final : public Component {
  STORED(ToggleGroup, Component);
};

// A switch. It shows one object while it is on, and maybe another while it is off.
class Toggle final : public Selectable {
public:
  bool IsOn() const { return _isOn; }
  void SetOn(bool isOn);
  void SetOnWithoutNotify(bool isOn);
  void SetGroup(const Ref<ToggleGroup>& group) { _group = group; }

  Event<bool> OnValueChanged;

private:
  void OnAwake() override { SetOnWithoutNotify(_isOn); }
  void OnPointerClick(const PointerEvent&) override;

  bool _isOn = false;
  Ref<SceneObject> _onLook;
  Ref<SceneObject> _offLook;
  Weak<ToggleGroup> _group;  // On an object above all of its toggles.

  STORED(Toggle, Selectable, _isOn, _onLook, _offLook, _group);
};

}  // namespace Tidewell
