#include "game/ui/popups/confirmations/confirm_button.h"

#include "base/async/scope_guard.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/core/log/log.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {

void ConfirmButton::OnValidate() {
  if (!_button) _button = Owner()->GetComponent<Button>();
  if (!_idle || !_button) Log::Error("ConfirmButton items are not properly configured item");
}

void ConfirmButton::OnEnable() { WhileEnabled(_button->OnClick.Subscribe(this, &ConfirmButton::OnClick)); }

void ConfirmButton::OnClick() {
  if (std::exchange(_buttonPressed, true)) return Confirm();
  _idle->SetActive(false);
  if (_confirm) {
    _confirm->SetActive(true);
    CarryPrice(_confirm);
  }
  if (IsAutoConfirmed && IsAutoConfirmed()) return Confirm();
  if (_animationItem) Pulse();
  if (!_flyTextId.empty()) ShowHint();
  _armed.Arm(this, Owner(), Bind(this, &ConfirmButton::StandDown));
}

// Back to idle without confirming; unlike Reload, it leaves the owner's DisableOnClick alone.
void ConfirmButton::StandDown() {
  if (!_buttonPressed) return HideHint();
  Disarm();
  _idle->SetActive(true);
  if (_animationItem) _animationItem->SetActive(false);
}

// A tooltip rather than a flying text: it keeps to the screen and stays readable over a busy popup until the button is
// confirmed, disarmed or tapped beside.
void ConfirmButton::ShowHint() {
  HideHint();
  const auto tooltip = New<InfoTooltipModel>();
  tooltip->TargetRectTransform = GetRect();
  tooltip->DescriptionKey = [key = std::string(_flyTextId)] { return key; };
  tooltip->ShowArrows = true;
  _hint = New<SimpleTooltipPresenter<InfoTooltipModel>>(tooltip);
  _hint->ShowTarget();
}

void ConfirmButton::HideHint() {
  if (const auto hint = std::exchange(_hint, nullptr)) hint->Dispose();
}

void ConfirmButton::Pulse() {
  _animationItem->SetActive(true);
  _sequence = New<Sequence>()->SetTarget(this)->SetLoops(-1);
  for (const auto& [scale, seconds] : {std::pair{1.3f, 0.5f}, {1.0f, 0.3f}, {1.08f, 0.4f}, {1.0f, 0.4f}})
    _sequence->Append(Tweens::Scale(_animationItem, scale, seconds));
}

void ConfirmButton::Confirm() {
  const ScopeGuard done([&] {
    Disarm();
    if (!DisableOnClick) _idle->SetActive(true);
  });
  if (const Action onPressed = OnPressed) onPressed();
}

void ConfirmButton::Reload() {
  Disarm();
  DisableOnClick = false;
  _idle->SetActive(true);
  if (_animationItem) _animationItem->SetActive(false);
}

// Both looks fill the button, so the price keeps its place in either.
void ConfirmButton::CarryPrice(const Ref<SceneObject>& look) {
  for (const auto& part : _price)
    if (part && part->Parent() != look) part->SetParent(look, KeepWorldPose::No);
}

void ConfirmButton::Disarm() {
  _buttonPressed = false;
  _armed.Disarm();
  HideHint();
  if (_confirm) _confirm->SetActive(false);
  CarryPrice(_idle);
  if (!_sequence) return;
  std::exchange(_sequence, nullptr)->Kill();
  _animationItem->SetLocalScale(Vector3::One());
}

REGISTER_STORED(ConfirmButton);

}  // namespace Tidewell
