/*
 * Runs what the offer popups have in common, from creation to destruction. Creation hooks up the
 * close buttons and the offer's countdown; when that ends, the popup either hides or turns into
 * its last chance, with a second countdown. Destruction uses the same last-chance flag to choose
 * between a warning and the ordinary closing message. The flag and the time override live in the
 * model, so a change to them shows after UpdateLastChanceState. The cell for a single reward is
 * here too.
 */
#include "game/commerce/offers/popups/base_offer_popup.h"

#include <algorithm>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/core/global/localization_constants.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/confirmations/confirmation_popup.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

Ref<IOffer> OfferPopupCore::CurrentOffer() const {
  const auto model = OfferModel();
  return model ? model->Offer() : nullptr;
}

Task<> OfferPopupCore::OnCreateElement() {
  for (const auto& button : {_closeButton, _closeAreaButton})
    if (button) EngineEvents() += button->OnClick.Subscribe(this, &OfferPopupCore::Hide);
  if (const auto offer = CurrentOffer()) {
    // Both timer events hang on this text: without it the popup neither counts down nor reacts
    // here to the offer's end.
    if (_timerText) {
      UpdateTimer(offer->TimeLeft());
      _offerTick = offer->OnTimerTick().Subscribe(this, &OfferPopupCore::UpdateTimer);
      _offerEnd = offer->OnTimerEnd().Subscribe(this, &OfferPopupCore::OnTimerEnd);
    }
    UpdateLastChanceState();
  }
  return UiElementCore::OnCreateElement();
}

Task<> OfferPopupCore::OnDestroyElement() {
  const auto model = OfferModel();
  if (const auto offer = CurrentOffer()) {
    // An unused last chance asks first, and the closing message is then left to the answer.
    // Otherwise the message goes out here at once.
    if (model->LastChance() && offer->State() != OfferState::Completed) {
      ShowCloseAlert(offer);
    } else {
      if (model->ShowReason() == OfferShowReason::Start)
        Message::Ui::Pointer::Simple::ShowUiElement::Publish(offer->SkinUri(), MARK_POINTER_PREFIX + offer->SkinUri(),
                                                             std::vector<Ref<ITrigger>>{}, 3.f,
                                                             std::vector<Ref<IAction>>{});
      Message::Offers::ClosedPopup::Publish(offer);
    }
    StopListening();
    // Must follow ShowCloseAlert, which reads the time left from this timer.
    ReleaseLastChanceTimer();
  }
  return UiElementCore::OnDestroyElement();
}

void OfferPopupCore::OnModelUpdated() {
  UpdateLastChanceState();
  UiElementCore::OnModelUpdated();
}

void OfferPopupCore::ShowCloseAlert(Ref<IOffer> offer) {
  const auto provider = Session::Provider::TryGet<IOffersProvider>();
  const AssetReference view = provider ? provider->GetLastChanceWarningPopup(offer->Uid()) : AssetReference{};
  // Handed to ShowPopup on the way back, so that returning need not renew the countdown: a popup
  // closed with 12 seconds left passes on 12. It is zero when no countdown was running.
  const TimeSpan remaining = _lastChanceTimer ? _lastChanceTimer->TimeLeft() : TimeSpan::zero();
  const auto confirmation = New<ConfirmationPopupModel>(
      "popup.offer.last_chance.text", [offer] { Message::Offers::ClosedPopup::Publish(offer); },
      [offer, remaining] { offer->ShowPopup(OfferShowReason::LastChance, remaining, true); });
  ShowElementCommand(confirmation, true, view, UiElementLayer::Default, nullptr,
                     provider ? provider->ReleaseTrigger() : std::string{})
      .Execute()
      .Forget();
}

void OfferPopupCore::OnPurchaseCompleted(ConsumableCounts rewards) {
  const auto offer = CurrentOffer();
  const OfferPopupDescription description = OfferModel()->Description();
  std::vector<Message::Offers::GotReward::Reward> granted;
  for (const auto& reward : rewards) granted.push_back({reward.Uid, reward.Count});
  Message::Offers::GotReward::Publish(offer, description, std::move(granted));
  if (offer && offer->State() == OfferState::Completed) Message::Offers::Completed::Publish(offer, description);
}

void OfferPopupCore::UpdateLastChanceState() {
  const auto model = OfferModel();
  const auto offer = CurrentOffer();
  if (!model || !offer) return;
  const bool lastChance = model->LastChance();
  // The two groups are swapped as a pair; a template with just one of them is left as it is.
  if (_regularElements && _lastChanceElements) {
    _regularElements->SetActive(!lastChance);
    _lastChanceElements->SetActive(lastChance);
  }
  if (!lastChance || !_lastChanceTimerText) return;
  // The old timer goes first, so that two countdowns never write to the same text.
  ReleaseLastChanceTimer();
  TimeSpan duration = model->OverrideLastChanceTime.value_or(offer->LastChanceTimerInterval());
  UpdateLastChanceTimer(duration);
  // The offer's own interval is shown in full for its first second.
  if (!model->OverrideLastChanceTime) duration += std::chrono::seconds(1);
  // With an interval of 30 seconds the text above says 30 and the timer runs for 31, so a tick
  // after one second says 30 again. An override of 30 runs for 30. Starting by hand lets the tick
  // be subscribed first.
  _lastChanceTimer = Timer::Create(duration, Repeat::No, AutoStart::No);
  _lastChanceTick = _lastChanceTimer->TickEvent.Subscribe(this, &OfferPopupCore::OnLastChanceTick);
  _lastChanceTimer->Start();
}

void OfferPopupCore::OnLastChanceTick() {
  if (_lastChanceTimer) UpdateLastChanceTimer(_lastChanceTimer->TimeLeft());
}

void OfferPopupCore::UpdateTimer(TimeSpan timeLeft) {
  if (_timerText)
    _timerText->SetText(LocalizationUtility::Durations().ToLocalizedTimeString(timeLeft, _timeComponentsCount));
}

void OfferPopupCore::UpdateLastChanceTimer(TimeSpan timeLeft) {
  if (_lastChanceTimerText)
    _lastChanceTimerText->SetText(
        LocalizationUtility::Durations().ToTimeStringLocalized(std::max(timeLeft, TimeSpan::zero())));
}

void OfferPopupCore::OnTimerEnd() {
  StopListening();
  const auto offer = CurrentOffer();
  if (!offer) return;
  if (!offer->CheckLastChanceBeforeAutoClose()) {
    Hide();
    return;
  }
  // The popup stays open and changes in place; the flag goes first because UpdateLastChanceState
  // reads it from the model.
  OfferModel()->SetLastChance(true);
  UpdateLastChanceState();
}

void OfferPopupCore::StopListening() {
  _offerTick = {};
  _offerEnd = {};
}

void OfferPopupCore::ReleaseLastChanceTimer() {
  // Unsubscribed before the release, so that no tick arrives from a released timer.
  _lastChanceTick = {};
  if (const auto timer = std::exchange(_lastChanceTimer, nullptr)) timer->Release();
}

// The count is written even without a config, with "x" when no prefix is given: a count of 5 reads
// "x5". The icon needs an item config, while the tooltip takes any config.
void OfferAttachmentItem::Set(const Ref<IConsumableConfig>& config, int count) {
  if (_countText)
    _countText->SetText((_overrideConsumablePrefix.empty() ? "x" : _overrideConsumablePrefix) +
                        LocalizationUtility::ToGroupedString(count));
  const auto item = As<IItemConfig>(config);
  if (item && item->Uid() != _overrideConsumableUid && _icon) _icon->SetSprite(item->Icon());
  if (!config) return;
  _naming = ShowOnTap<ConsumableTooltipModel>(*this, [&](ConsumableTooltipModel& tooltip) {
    namespace Masks = Global::Localization::Masks;
    tooltip.Title = Masks::GetKey(Masks::CONSUMABLE_NAME, config->Uid());
    tooltip.Description = Masks::GetKey(Masks::CONSUMABLE_DESCRIPTION, config->Uid());
  });
}

REGISTER_STORED(OfferPopupCore);
REGISTER_STORED(OfferAttachmentItem);

}  // namespace Tidewell
