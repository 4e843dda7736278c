#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/ui/popups/confirmations/armed_press.h"

namespace Tidewell {

class Button;
class Sequence;

// A button that the first tap arms and the second confirms, for whatever spends diamonds. It stays armed only as an
// `ArmedPress` does, and while it is shown.
class ConfirmButton final : public Component {
public:
  bool IsArmed() const { return _buttonPressed; }
  void Confirm();

  // Disarms it without confirming.
  void Reload();
  void ClearOnPressed() { OnPressed = nullptr; }

  // A button that is not interactable takes no tap, and a confirmation that still reaches it does nothing.
  bool IsInteractable() const;
  void SetInteractable(bool isInteractable);

  Action OnPressed;
  std::function<bool()> IsAutoConfirmed;  // When it holds, the first tap confirms.
  bool DisableOnClick = false;            // After a confirmation the idle look stays hidden until Reload.

private:
  void OnValidate() override;
  void OnEnable() override;
  void OnDisable() override { StandDown(); }
  void OnClick();
  void StandDown();
  void Pulse();
  void Disarm();
  void CarryPrice(const Ref<SceneObject>& look);

  Ref<SceneObject> _idle;
  Ref<SceneObject> _confirm;
  Ref<SceneObject> _animationItem;
  Ref<Button> _button;
  // What the press spends (its currency and amount) moves over into the confirm look, so the second press still
  // sees what it pays.
  std::vector<Ref<SceneObject>> _price;
  // What the second tap does, said beside the button while it is armed.
  TextKey _flyTextId;
  // Where it says so first.
  BoundSnapType _hintSide = BoundSnapType::Auto;
  Ref<Sequence> _sequence;
  ArmedPress _armed;
  bool _buttonPressed = false;

  STORED(ConfirmButton, Component, _idle, _confirm, _animationItem, _button, _price, _flyTextId, _hintSide);
};

}  // namespace Tidewell
