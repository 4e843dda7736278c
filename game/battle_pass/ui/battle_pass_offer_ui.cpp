/*
 * Sells the premium track of the running season: a popup with its price, the entry points that
 * lead there and a popup shown once it is bought. The buy button and the bank item both start
 * ShowBattlePassOfferPopupCommand, which takes the season from the active location module, builds
 * the popup's model and shows it, with the season's own view reference if there is one. The
 * elements fill themselves while they are created, and a sale counts only while its offer is in
 * the Started state. Premium messages keep the offer content and the screen item in step with a
 * purchase.
 */
#include "game/battle_pass/ui/battle_pass_offer_ui.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/offer_config.h"
#include "game/commerce/store/i_store_service.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(BattlePassOfferPopup);
REGISTER_STORED(BattlePassBuyButton);
REGISTER_STORED(BattlePassOfferUiElement);
REGISTER_STORED(BattlePassOfferScreenItem);
REGISTER_STORED(BankBattlePassOfferItem);
REGISTER_STORED(BattlePassPremiumBoughtPopup);

namespace {

// The module, its event config and the overrider may each be missing. A gap at any step gives
// null, so callers test just the final result.
Ref<BattlePassSeasonViewOverrider> ActiveViewOverrider() {
  const auto module = BattlePassLocation::ActiveModule();
  const auto config = module ? module->LocationEventConfig() : nullptr;
  return config ? config->SeasonViewOverrider() : nullptr;
}

// Without an overrider the image keeps the sprite it already has.
void ShowSeasonIcon(const Ref<Image>& image) {
  const auto overrider = ActiveViewOverrider();
  if (image && overrider) image->SetOverrideSprite(overrider->Icon());
}

// A null offer counts as not started, so callers need no check of their own before asking.
bool IsStarted(const Ref<IOffer>& offer) { return offer && offer->State() == OfferState::Started; }

// Without a store service the price is an empty string, which blanks the label instead of leaving
// old text in it.
std::string Price(const std::string& productId) {
  const auto store = Session::Service::TryGet<IStoreService>();
  return store ? store->GetLocalizedPrice(productId) : std::string();
}

}  // namespace

// Taking self by value puts the command in the coroutine's own frame, so a temporary that is
// started and forgotten, as in OnBuyClick, may die while the popup is still opening.
Task<> ShowBattlePassOfferPopupCommand::Execute(this ShowBattlePassOfferPopupCommand self) {
  const auto module = BattlePassLocation::ActiveModule();
  const auto season = module ? module->BattlePass() : nullptr;
  const auto config = module ? module->LocationEventConfig() : nullptr;
  if (!season || !config) {
    Log::Warning("ShowBattlePassOfferPopupCommand: no running battle pass.");
    co_return;
  }
  // The sale is looked up again at each opening. The popup takes a null offer, or one that is not
  // started, as no sale.
  const auto model =
      BattlePassOfferPopupModel::Create(season, self._sourceType, Ref<IOffer>(BattlePassOffer::FindSale()), true);
  const auto overrider = config->SeasonViewOverrider();
  co_await ShowElementCommand(model, true, overrider ? overrider->PremiumPopupReference() : AssetReference{}).Execute();
}

Task<> BattlePassOfferPopup::OnCreateElement() {
  UpdateSale();
  UpdatePrice();
  if (_buyButton) EngineEvents() += _buyButton->OnClick.Subscribe(this, &BattlePassOfferPopup::OnBuyClick);
  // The base hides the popup on either close button.
  for (const auto& button : {CloseButton(), CloseAreaButton()})
    if (button) EngineEvents() += button->OnClick.Subscribe(this, &BattlePassOfferPopup::OnCloseClick);
  co_await BaseOfferPopup::OnCreateElement();
}

// The sale objects follow the offer's state both ways, on and off. The return for an offer that is
// not started also guards the last line, since the offer may be null here.
void BattlePassOfferPopup::UpdateSale() {
  const auto& offer = Model()->Offer();
  const bool started = IsStarted(offer);
  for (const auto& object : _saleObjects) SetActive(object, started);
  if (!started) return;
  if (_saleText) _saleText->SetText(Model()->LocalizedDiscount);
  UpdateTimer(offer->TimeLeft());
}

void BattlePassOfferPopup::UpdatePrice() {
  if (_price) _price->SetText(Model()->LocalizedPrice);
}

// The model's callback is optional; without it a click just hides the popup.
void BattlePassOfferPopup::OnBuyClick() {
  if (Model()->OnBuyClicked) Model()->OnBuyClicked(Model()->Description());
  // The purchase goes on after the popup is gone. The purchase's own waiting popup may be the last one shown by now:
  // it is this one that goes.
  Hide();
}

void BattlePassOfferPopup::OnCloseClick() {
  if (Model()->OnCloseClicked) Model()->OnCloseClicked();
}

Task<> BattlePassOfferPopup::OnDestroyElement() {
  // The model's close handler says what a close needs; none of the offers' own close work is done here.
  StopListening();
  ReleaseLastChanceTimer();
  // Goes straight to UiElementCore, past BaseOfferPopup, so the listening and the last-chance
  // timer are released by hand above.
  co_await UiElementCore::OnDestroyElement();
}

Task<> BattlePassBuyButton::OnCreateElement() {
  ShowSeasonIcon(_seasonIcon);
  if (_buyButton) EngineEvents() += _buyButton->OnClick.Subscribe(this, &BattlePassBuyButton::OnBuyClick);
  ShowSale();
  co_await SimpleUiElement::OnCreateElement();
}

// Decided once, at creation, from the state the sale has at that moment.
void BattlePassBuyButton::ShowSale() {
  if (_saleIcon) SetActive(_saleIcon->Owner(), IsStarted(Ref<IOffer>(BattlePassOffer::FindSale())));
}

void BattlePassBuyButton::OnBuyClick() { ShowBattlePassOfferPopupCommand(_sourceType).Execute().Forget(); }

Task<> BattlePassOfferUiElement::OnCreateElement() {
  const auto season = BattlePassLocation::ActiveSeason();
  // Without an active season the content starts hidden, just as it does when premium is already
  // owned.
  SetActive(_offerContent, season && !season->IsPremium());
  ShowSeasonIcon(_seasonIcon);
  // Works in both directions: Enabled true hides the content, false brings it back.
  _compositeDisposable = Message::BattlePass::Premium::Toggle::Subscribe(
      this, [this](const Message::BattlePass::Premium::Toggle& message) { SetActive(_offerContent, !message.Enabled); },
      0);
  co_await SimpleUiElement::OnCreateElement();
}

Task<> BattlePassOfferUiElement::OnDestroyElement() {
  // Dropped before the base tears the element down, so a late toggle does not reach content that
  // is going away.
  _compositeDisposable = {};
  co_await SimpleUiElement::OnDestroyElement();
}

void BattlePassOfferScreenItem::Set(Ref<IOffer> offer, std::function<void()> onClick) {
  OfferScreenItem::Set(std::move(offer), std::move(onClick));
  SetIcon(ActiveViewOverrider());
  // Assigning the field replaces the subscription of an earlier Set, so an item that is set again
  // still listens once.
  _disposable = Message::BattlePass::Premium::Bought::Subscribe(
      this, [this](const Message::BattlePass::Premium::Bought&) { Hide(); }, 0);
}

void BattlePassOfferScreenItem::SetIcon(const Ref<BattlePassSeasonViewOverrider>& overrider) {
  if (!_icon || !overrider) return;
  const auto rect = _icon->GetRect();
  const float height = rect ? rect->SizeDelta().Y : 0;
  _icon->SetSprite(overrider->Icon());
  _icon->SetNativeSize();
  if (height > float(_maxIconHeight)) {
    const float scale = float(_maxIconHeight) / height;
    _icon->Owner()->SetLocalScale({scale, scale, 0});
  }
}

void BattlePassOfferScreenItem::Dispose() {
  // Ends the wait for the purchase before the base disposes, so that the message cannot call Hide
  // on a disposed item.
  _disposable = {};
  OfferScreenItem::Dispose();
}

Task<> BankBattlePassOfferItem::OnCreateElement() {
  // The order matters: this writes the season's regular price, and UpdateSale then writes the
  // sale's price over it if one has started. The reverse order would leave the regular price
  // standing during a sale.
  UpdatePrice();
  UpdateTimer(UpdateSale());
  // Both buttons open the offer popup; neither buys straight from the bank.
  for (const auto& button : {_buyButton, _infoButton})
    if (button) EngineEvents() += button->OnClick.Subscribe(this, &BankBattlePassOfferItem::OnBuyClick);
  co_await BaseUiElement::OnCreateElement();
}

void BankBattlePassOfferItem::UpdatePrice() {
  const auto& season = Model()->BattlePass;
  if (_price && season) _price->SetText(Price(season->Config()->RealProductId()));
}

// Returns the time the clock should show: the sale's once it has started, else the season's, else
// an empty span. With ten days of season left and a started sale that ends in two hours, the
// result is two hours.
TimeSpan BankBattlePassOfferItem::UpdateSale() {
  const auto& season = Model()->BattlePass;
  TimeSpan remaining = season && season->Timer() ? season->Timer()->TimeLeft() : TimeSpan();
  const auto& offer = Model()->Offer;
  const bool started = IsStarted(Ref<IOffer>(offer));
  if (started) {
    std::string discount = offer->DiscountText();
    // A key in the offer's config puts the bare discount into a localized phrase through its tag.
    // Without a key the discount text is shown as it is.
    if (offer->Config() && !offer->Config()->DiscountLocalizationKey().empty())
      discount = LocalizationUtility::LocalizeWithTag(offer->Config()->DiscountLocalizationKey(), "discount", discount);
    remaining = offer->TimeLeft();
    if (_price) _price->SetText(Price(offer->RealProductId()));
    if (_saleText) _saleText->SetText(discount);
  }
  for (const auto& object : _saleObjects) SetActive(object, started);
  return remaining;
}

void BankBattlePassOfferItem::UpdateTimer(TimeSpan remaining) {
  if (_remainingTime) _remainingTime->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(remaining));
}

void BankBattlePassOfferItem::OnBuyClick() {
  // The command carries its own state and runs detached, so the item can hide at once.
  ShowBattlePassOfferPopupCommand(BattlePassSourceType::Offer).Execute().Forget();
  Hide();
}

Task<> BattlePassPremiumBoughtPopup::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  if (!_closeButton) co_return;
  // Locked before the click handler is attached, so a tap in the first moment does not close the
  // popup. UnlockClose lifts the lock; without a close button neither step is needed.
  _closeButton->SetInteractable(false);
  EngineEvents() += _closeButton->OnClick.Subscribe(this, &BattlePassPremiumBoughtPopup::Hide);
  UnlockClose(Token()).Forget();
}

Task<> BattlePassPremiumBoughtPopup::UnlockClose(CancellationToken token) {
  // Holds the popup across the wait, since a member coroutine keeps just a bare this. The button
  // can still be destroyed meanwhile, so it is tested again after the delay.
  const Ref<BattlePassPremiumBoughtPopup> self(this);
  co_await Delay(FromSeconds(_closeDelay), token);
  if (Alive(self->_closeButton)) self->_closeButton->SetInteractable(true);
}

}  // namespace Tidewell
