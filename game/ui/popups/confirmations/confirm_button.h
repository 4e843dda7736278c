#pragma once

#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "base/time/time_span.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

class Button;
struct PointerEvent;
class IUiElementPresenter;
class Sequence;

// A button that the first tap arms and the second confirms, for whatever spends diamonds. It stays armed only for a
// moment and only while nothing else happens: a press anywhere else, its popup going away or the time running out
// returns it to idle, so that a stray tap later never pays without asking again.
class ConfirmButton final : public Component {
public:
  static constexpr TimeSpan ARMED_FOR = 5s;  // On the real clock.

  bool IsArmed() const { return _buttonPressed; }
  void Confirm();

  // Disarms it without confirming.
  void Reload();
  void ClearOnPressed() { OnPressed = nullptr; }

  Action OnPressed;
  std::function<bool()> IsAutoConfirmed;  // When it holds, the first tap confirms.
  bool DisableOnClick = false;            // After a confirmation the idle look stays hidden until Reload.

private:
  void OnValidate() override;
  void OnEnable() override;
  void OnDisable() override { StandDown(); }
  void OnClick();
  void OnAnyPress(const PointerEvent& press);
  Task<> StandDownLater(CancellationToken token);
  void StandDown();
  void Pulse();
  void ShowHint();
  void HideHint();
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
  Ref<IUiElementPresenter> _hint;
  Ref<Sequence> _sequence;
  CancellationSource _armed;
  bool _buttonPressed = false;

  STORED(ConfirmButton, Component, _idle, _confirm, _animationItem, _button, _price, _flyTextId);
};

}  // namespace Tidewell
