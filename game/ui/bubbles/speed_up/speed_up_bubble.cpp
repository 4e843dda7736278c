/*
 * Wires both ways to pay to the same SpeedUp and shuts both while the model's action runs. Derived
 * bubbles drive the rest: they call ShowProgress and ShowCost when their numbers change, and
 * ShowPayment to pick which way to pay is on screen. The press handlers set on creation are taken
 * off again on destruction.
 */
#include "game/ui/bubbles/speed_up/speed_up_bubble.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/interface/use_booster_button.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/bubbles/speed_up/speed_up_base_skip_object.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/progress/ui_progress_bar.h"

namespace Tidewell {

REGISTER_STORED(SpeedUpBubble);

Task<> SpeedUpBubble::OnPreCreateElement() {
  _buildProgressBar->SetModel(New<UiProgressBarModel>());
  return {};
}

Task<> SpeedUpBubble::OnCreateElement() {
  _name->SetLocalizationKey(Model()->GetTitleLocalizationKey ? Model()->GetTitleLocalizationKey() : "");
  const Action speedUp = Bind(this, [this] { SpeedUp().Forget(); });
  _speedUpWidget->Button->OnPressed = speedUp;
  _useBoosterButton->SetOnUse(speedUp);
  return BaseUiElement::OnCreateElement();
}

Task<> SpeedUpBubble::OnDestroyElement() {
  _speedUpWidget->Button->ClearOnPressed();
  _useBoosterButton->ClearOnUse();
  return {};
}

// Neither way to pay takes a tap while a speed-up pays. Both take taps again once it has ended, however it ended: a
// bubble can stay up over the next of what it speeds up (a field's next crop), or after a bank closed without a
// purchase.
Task<> SpeedUpBubble::SpeedUp() {
  // Declared before the guard, so it is released after the guard has run: the guard still reads
  // members through `this`.
  const Ref<SpeedUpBubble> held = this;
  const Ref<ConfirmButton> confirm = _speedUpWidget->Button;
  // What is put back is the state from before the press, not plain true: a button that was already
  // shut stays shut.
  const bool confirmTakesTaps = confirm->IsInteractable();
  const bool boosterTakesTaps = _useBoosterButton->IsInteractable();
  confirm->SetInteractable(false);
  _useBoosterButton->SetIsInteractable(false);
  const ScopeGuard again([this, confirm, confirmTakesTaps, boosterTakesTaps] {
    if (!IsAlive()) return;
    confirm->SetInteractable(confirmTakesTaps);
    _useBoosterButton->SetIsInteractable(boosterTakesTaps);
  });
  co_await Model()->SpeedUpAction();
}

Task<> SpeedUpBubble::ShowPayment(bool mayUseBooster) {
  const auto boosters = co_await GetConsumableBoostersCommand{Model()->BoosterUid}.Execute();
  if (!IsAlive()) co_return;

  // At most one way to pay shows. A held booster that may be used hides the price, even if the
  // model has no SpeedUpAction; without one, the price shows only if the model has a SpeedUpCost.
  const bool usesBooster = mayUseBooster && boosters.Has();
  _speedUpWidget->Owner()->SetActive(!usesBooster && Model()->SpeedUpCost);
  _useBoosterButton->Owner()->SetActive(usesBooster && Model()->SpeedUpAction);
  if (usesBooster) _useBoosterButton->Set(boosters.Config, boosters.Count);
}

void SpeedUpBubble::ShowProgress(const std::string& text, double fraction) {
  _progressTextField->SetText(text);
  // A fraction of 1.2 draws as 1 and -0.1 as 0. NaN, as from 0.0 / 0.0, fails the comparison too
  // and draws as 0.
  _buildProgressBar->Model()->SetNormalizedValue(fraction > 0 ? static_cast<float>(std::min(fraction, 1.0)) : 0);
}

void SpeedUpBubble::ShowCost(int cost) { _speedUpWidget->Cost->SetText(LocalizationUtility::ToGroupedString(cost)); }

}  // namespace Tidewell
