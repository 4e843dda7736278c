/*
 * Turns a button into a two-tap confirmation by swapping an idle look for a confirm look. The
 * first tap moves the price into the confirm look, starts the pulse and arms an ArmedPress; the
 * second runs OnPressed. Confirming, standing down and Reload all pass through Disarm, which
 * resets the flag, the press, the price and the pulse. Each of them then decides for itself
 * whether the idle look returns.
 */
#include "game/ui/popups/confirmations/confirm_button.h"

#include "base/async/scope_guard.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "game/core/log/log.h"

namespace Tidewell {

void ConfirmButton::OnValidate() {
  if (!_button) _button = Owner()->GetComponent<Button>();
  if (!_idle || !_button) Log::Error("ConfirmButton items are not properly configured item");
}

void ConfirmButton::OnEnable() { WhileEnabled(_button->OnClick.Subscribe(this, &ConfirmButton::OnClick)); }

void ConfirmButton::OnClick() {
  // The exchange reads and sets the flag at once: the first tap gets false and goes on to arm, the
  // second gets true and confirms.
  if (std::exchange(_buttonPressed, true)) return Confirm();
  _idle->SetActive(false);
  if (_confirm) {
    _confirm->SetActive(true);
    CarryPrice(_confirm);
  }
  if (IsAutoConfirmed && IsAutoConfirmed()) return Confirm();
  if (_animationItem) Pulse();
  _armed.SetHintSide(_hintSide);
  _armed.Arm(this, Owner(), Bind(this, &ConfirmButton::StandDown), std::string(_flyTextId));
}

// Back to idle without confirming; unlike Reload, it leaves the owner's DisableOnClick alone.
void ConfirmButton::StandDown() {
  if (!_buttonPressed) return;
  Disarm();
  _idle->SetActive(true);
  if (_animationItem) _animationItem->SetActive(false);
}

void ConfirmButton::Pulse() {
  _animationItem->SetActive(true);
  // One loop takes 0.5 + 0.3 + 0.4 + 0.4 = 1.6 seconds: a large beat to 1.3, then a small one to
  // 1.08.
  _sequence = New<Sequence>()->SetTarget(this)->SetLoops(-1);
  for (const auto& [scale, seconds] : {std::pair{1.3f, 0.5f}, {1.0f, 0.3f}, {1.08f, 0.4f}, {1.0f, 0.4f}})
    _sequence->Append(Tweens::Scale(_animationItem, scale, seconds));
}

bool ConfirmButton::IsInteractable() const { return !_button || _button->IsInteractable(); }

void ConfirmButton::SetInteractable(bool isInteractable) {
  if (_button) _button->SetInteractable(isInteractable);
  if (!isInteractable) StandDown();
}

void ConfirmButton::Confirm() {
  // The guard runs on every way out, the early return included, and after OnPressed, so a handler
  // can still set DisableOnClick in time.
  const ScopeGuard done([&] {
    Disarm();
    if (!DisableOnClick) _idle->SetActive(true);
  });
  if (!IsInteractable()) return;
  // A copy is called, so the handler may clear or replace OnPressed while it runs.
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
  if (_confirm) _confirm->SetActive(false);
  CarryPrice(_idle);
  // A sequence exists only if Pulse ran, which needs the animation item, so the item is not
  // checked again. The scale is reset because the pulse may be stopped midway.
  if (!_sequence) return;
  std::exchange(_sequence, nullptr)->Kill();
  _animationItem->SetLocalScale(Vector3::One());
}

REGISTER_STORED(ConfirmButton);

}  // namespace Tidewell
