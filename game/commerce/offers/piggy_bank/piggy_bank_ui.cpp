/*
 * Shows the piggy bank in two places: an icon on the offers screen and a popup that sells what was
 * saved. Both read the fill state from the offer and pass it to one shared helper, which switches
 * on the matching picture. The icon is redrawn when the offer reports a reward, and shows a short
 * note while the bank is full. The popup fills its texts and buttons before the shared popup code
 * starts its timers; a purchase then runs the store, hides the popup and publishes the rewards.
 */
#include "game/commerce/offers/piggy_bank/piggy_bank_ui.h"

#include "base/async/busy_flag.h"
#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/offers/offers_messages.h"
#include "game/commerce/offers/popups/base_offer_popup.h"
#include "game/commerce/offers/popups/offer_popup_models.h"
#include "game/commerce/store/i_store_service.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/images/grayscale_effect.h"
#include "game/ui/widgets/progress/staged_progress_bar.h"

namespace Tidewell {

// The loop visits the whole list, so the previous look is switched off in the same pass and needs
// no reset. With entries for NotStarted and Full, state Full and condition false, both objects end
// up inactive. If two entries name the same object, the later one decides.
void PiggyBankStateObjectContainer::SetState(const std::vector<PiggyBankStateObjectContainer>& containers,
                                             PiggyBankState state, std::optional<bool> condition) {
  for (const auto& container : containers)
    if (container._stateObject)
      container._stateObject->SetActive(container._state == state && condition.value_or(true));
}

// The base item is set before the cast is checked, so an offer of another kind still gets the
// ordinary setup, but no fill picture and no subscription from here.
void PiggyBankOfferScreenItem::Set(Ref<IOffer> offer, std::function<void()> onClick) {
  OfferScreenItem::Set(offer, std::move(onClick));
  _piggyBankOffer = As<PiggyBankOffer>(offer);
  if (!_piggyBankOffer) {
    Log::Error("Offer is not piggy bank offer: " + (offer ? offer->Uid() : std::string("null")));
    return;
  }
  UpdateState();
  _gotReward = _piggyBankOffer->OnGotReward.Subscribe(this, &PiggyBankOfferScreenItem::UpdateState);
}

void PiggyBankOfferScreenItem::UpdateState() {
  SetTooltip(_tooltipLifetime).Forget();
  PiggyBankStateObjectContainer::SetState(_icons, _piggyBankOffer->GetPiggyBankState());
}

Task<> PiggyBankOfferScreenItem::SetTooltip(float lifetime) {
  if (!_fullTooltip) co_return;
  if (_piggyBankOffer->GetPiggyBankState() != PiggyBankState::Full) {
    _fullTooltip->SetActive(false);
    co_return;
  }
  _fullTooltip->SetActive(true);
  // A note still counting down is cancelled first, or its older delay would hide the new note too
  // soon. With a lifetime of 4, a reward 3 seconds in moves the hiding from second 4 to second 7.
  if (_cancellationToken) _cancellationToken->Cancel();
  // The local copy stays valid when a later call replaces the member while this one still waits.
  const auto source = _cancellationToken.emplace(CancellationSource::Linked(Session::Token()));
  const Ref<PiggyBankOfferScreenItem> self(this);
  const bool ranOut = co_await TaskUtility::CancellationDelay(FromSeconds(lifetime), source.Token());
  // A cancelled wait leaves the note alone, since a newer call may be showing it. After a full
  // wait the object may be gone, hence the Alive test.
  if (ranOut && Alive(self->_fullTooltip)) self->_fullTooltip->SetActive(false);
}

void PiggyBankOfferScreenItem::Dispose() {
  _gotReward = {};
  // The member is emptied before Cancel, so whatever runs during the cancellation finds no source
  // left.
  if (const auto source = std::exchange(_cancellationToken, std::nullopt)) source->Cancel();
  OfferScreenItem::Dispose();
}

// The piggy bank: what it holds against its minimum and cap, its look by fill, how each order fills it, and its sale.
class PiggyBankOfferPopup final : public BaseOfferPopup<PiggyBankOffer, PiggyBankOfferPopupModel> {
  // With no model, or an offer of another kind, Offer() is null and the template's own texts stay,
  // while the close buttons still work through the base.
  Task<> OnCreateElement() override {
    if (Offer()) {
      SetProgress();
      SetStateObject();
      SetPurchaseButton();
      SetInfo();
    }
    return OfferPopupCore::OnCreateElement();
  }

  void SetProgress() {
    const auto offer = Offer();
    if (_currentHardText) _currentHardText->SetText(LocalizationUtility::ToGroupedString(offer->CurrentHard()));
    if (_minHardText) _minHardText->SetText(LocalizationUtility::ToGroupedString(offer->MinHard()));
    if (_maxHardText) _maxHardText->SetText(LocalizationUtility::ToGroupedString(offer->MaxHard()));
    // The bar takes the minimum and the cap as its stage values and works in int, so the amounts
    // must fit one. A minimum of 100, a cap of 500 and 300 saved give {100, 500} and 300.
    if (_progressBar)
      _progressBar->UpdateBar({static_cast<int>(offer->MinHard()), static_cast<int>(offer->MaxHard())},
                              static_cast<int>(offer->CurrentHard()));
  }

  void SetStateObject() {
    const auto offer = Offer();
    const bool lastChance = Model()->LastChance();
    const PiggyBankState state = offer->GetPiggyBankState();
    PiggyBankStateObjectContainer::SetState(_hardCovers, state);
    // The covers follow the fill alone, but a description also needs an offer already seen and no
    // last chance, which has a description of its own.
    PiggyBankStateObjectContainer::SetState(_descriptions, state, !lastChance && offer->Seen());
    if (_titleText) _titleText->Owner()->SetActive(!lastChance);
    if (_titleLastChanceText) _titleLastChanceText->Owner()->SetActive(lastChance);
    if (_lastChanceDescription) _lastChanceDescription->SetActive(lastChance);
    const bool available = offer->PurchaseAvailable();
    if (_unavailablePurchaseButton) {
      _unavailablePurchaseButton->Owner()->SetActive(!available);
      // It still closes the popup, so it stays a button that only looks unusable.
      if (const auto grey = _unavailablePurchaseButton->Owner()->GetComponent<GrayscaleEffect>(); !available && grey)
        grey->Show();
    }
    if (_purchaseButton) _purchaseButton->Owner()->SetActive(available);
    if (_insufficientText)
      _insufficientText->SetText(LocalizationUtility::LocalizeWithTag(_insufficientLocalizationKey, "count",
                                                                      std::to_string(offer->MinHard())));
  }

  void SetPurchaseButton() {
    _description = Model()->Description();
    // The grey button says the price too, so that what breaking will cost is known before it can be done.
    if (const auto store = Session::Service::TryGet<IStoreService>()) {
      const std::string price = store->GetLocalizedPrice(Offer()->RealProductUid());
      for (const auto& text : {_priceText, _unavailablePriceText})
        if (text) text->SetText(price);
    }
    if (_unavailablePurchaseButton)
      EngineEvents() += _unavailablePurchaseButton->OnClick.Subscribe(this, &PiggyBankOfferPopup::Hide);
    if (_purchaseButton) EngineEvents() += _purchaseButton->OnClick.Subscribe(this, &PiggyBankOfferPopup::OnPurchase);
  }

  Task<> OnPurchase() {
    const auto offer = Offer();
    if (!offer) co_return;
    const Ref<PiggyBankOfferPopup> self(this);
    // Starts as not bought, so an exception from the store ends in the same early return as a
    // refusal, and the popup stays open for another try.
    std::pair<bool, std::optional<std::vector<ConsumableAmount>>> result;
    {
      // One purchase at a time: a second press while the store runs would pay twice.
      const auto purchasing = _purchasing.TryHold();
      // The hold lasts to the end of this block, so it is already released when the popup hides
      // and the rewards are published.
      if (!purchasing) co_return;
      Message::Offers::TriedPurchase::Publish(Ref<IOffer>(offer), _description, nullptr);
      try {
        result = co_await offer->TryPurchase();
      } catch (const std::exception& error) {
        Log::Warning(std::string("PiggyBankOfferPopup: the purchase did not go through: ") + error.what());
      }
    }
    const auto& [bought, rewards] = result;
    // An empty reward list still counts as a purchase; a missing one does not.
    if (!bought || !rewards) co_return;
    self->Hide();
    ConsumableCounts granted;
    for (const auto& reward : *rewards)
      if (reward.Config) granted.push_back({reward.Config->Uid(), reward.Count});
    self->OnPurchaseCompleted(std::move(granted));
  }

  void SetInfo() {
    const auto offer = Offer();
    // The order here fixes the order of _infoOrderPriceTexts: boat, beach, tunnel. With a prefix
    // of "+" and a boat reward of 5 the first text reads "+5". A list of any length but three is
    // left untouched, rather than pairing amounts with the wrong orders.
    const uint32_t rewards[] = {offer->BoatOrdersReward(), offer->BeachOrdersReward(), offer->TunnelOrdersReward()};
    if (_infoOrderPriceTexts.size() == 3)
      for (size_t index = 0; index < 3; ++index)
        if (_infoOrderPriceTexts[index])
          _infoOrderPriceTexts[index]->SetText(_prefixOrderPrice + std::to_string(rewards[index]));
    if (_infoButton) EngineEvents() += _infoButton->OnClick.Subscribe(this, &PiggyBankOfferPopup::OpenInfo);
    for (const auto& button : _closeInfoButtons)
      if (button) EngineEvents() += button->OnClick.Subscribe(this, &PiggyBankOfferPopup::CloseInfo);
  }

  void OpenInfo() {
    if (_infoDescription) _infoDescription->SetActive(true);
  }

  void CloseInfo() {
    if (_infoDescription) _infoDescription->SetActive(false);
  }

  Ref<TextTarget> _currentHardText;
  Ref<TextTarget> _minHardText;
  Ref<TextTarget> _maxHardText;
  Ref<StagedProgressBar> _progressBar;
  std::vector<PiggyBankStateObjectContainer> _hardCovers;
  std::vector<PiggyBankStateObjectContainer> _descriptions;
  Ref<TextTarget> _titleText;
  Ref<TextTarget> _titleLastChanceText;
  Ref<SceneObject> _lastChanceDescription;
  Ref<TextTarget> _insufficientText;
  // Key of a sentence with a "count" tag, which SetStateObject fills with the minimum.
  std::string _insufficientLocalizationKey;
  Ref<Button> _purchaseButton;
  Ref<Button> _unavailablePurchaseButton;
  Ref<TextTarget> _priceText;
  Ref<TextTarget> _unavailablePriceText;
  Ref<Button> _infoButton;
  std::vector<Ref<TextTarget>> _infoOrderPriceTexts;
  std::string _prefixOrderPrice;
  Ref<SceneObject> _infoDescription;
  std::vector<Ref<Button>> _closeInfoButtons;

  OfferPopupDescription _description;
  BusyFlag _purchasing;

  STORED(PiggyBankOfferPopup, BaseOfferPopup, _currentHardText, _minHardText, _maxHardText, _progressBar, _hardCovers,
         _descriptions, _titleText, _titleLastChanceText, _lastChanceDescription, _insufficientText,
         _insufficientLocalizationKey, _purchaseButton, _unavailablePurchaseButton, _priceText, _unavailablePriceText,
         _infoButton, _infoOrderPriceTexts, _prefixOrderPrice, _infoDescription, _closeInfoButtons);
};

REGISTER_STORED(PiggyBankOfferScreenItem);
REGISTER_STORED(PiggyBankOfferPopup);

}  // namespace Tidewell
