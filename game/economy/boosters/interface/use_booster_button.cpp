/*
 * Connects a button that spends a booster to its action, by one of two routes. With a confirm
 * button, the action is handed over to it; without one, it is subscribed to the plain click, and a
 * tooltip explains the booster.
 */
#include "game/economy/boosters/interface/use_booster_button.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

bool UseBoosterButton::IsInteractable() const { return _button->IsInteractable(); }

void UseBoosterButton::SetIsInteractable(bool isInteractable) {
  _button->SetInteractable(isInteractable);
  if (_back) _back->SetGrey(!isInteractable);
  // A first tap made before the button went grey must not count as confirmed once it is usable
  // again.
  if (!isInteractable) Disarm();
}

void UseBoosterButton::Set(const Ref<IConsumableBoosterConfig>& booster, int count) {
  const std::string held = LocalizationUtility::ToGroupedString(count);
  // A count of 11 reads "x11" with the sign and "11" without.
  _countText->SetText(_hasMultiplicationSign ? "x" + held : held);
  _icon->SetOverrideSprite(booster ? booster->Icon() : nullptr);
  if (_confirmButton || !booster) return _tooltip.Reset();
  _tooltip = ShowWhileHoveredOrHeld<ConsumableTooltipModel>(*_button, [&](ConsumableTooltipModel& tooltip) {
    tooltip.Title = booster->TitleKey();
    tooltip.Description = booster->DescriptionKey();
  });
}

void UseBoosterButton::SetOnUse(Action use) {
  // The former use is dropped first; otherwise, without a confirm button, the new one would be
  // added before the old was let go.
  ClearOnUse();
  if (_confirmButton) {
    _confirmButton->OnPressed = std::move(use);
    return;
  }
  _use = _button->OnClick.Subscribe(this, [use = std::move(use)] {
    if (use) use();
  });
}

void UseBoosterButton::SetIsAutoConfirmed(std::function<bool()> isAutoConfirmed) {
  if (_confirmButton) _confirmButton->IsAutoConfirmed = std::move(isAutoConfirmed);
}

void UseBoosterButton::ClearOnUse() {
  _use.Reset();
  if (!_confirmButton) return;
  _confirmButton->ClearOnPressed();
  Disarm();
}

void UseBoosterButton::Disarm() {
  // ClearOnUse also runs from OnDestroy, when the confirm button's owner may already be gone.
  if (_confirmButton && Alive(_confirmButton->Owner())) _confirmButton->Reload();
}

REGISTER_STORED(UseBoosterButton);

}  // namespace Tidewell
