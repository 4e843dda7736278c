/*
 * Defines how a running bank sale swaps the bank's item list and how the two offer classes get
 * their popup models. The sale's list goes in from three places: when a stored sale is
 * initialized, when the offer's state turns to started, and when the bank asks through
 * ApplyRunningSales(). _itemsReplaced ties them together, so that a list put in force by one is
 * not put in again by the next state update.
 */
#include "game/commerce/offers/simple_offers.h"

#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/offer_commands.h"
#include "game/commerce/offers/offer_factory.h"
#include "game/commerce/offers/popups/simple_offer_popup_models.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"

namespace Tidewell {

// The text is the same one that CreatePopupModel() compares with, so the two have to change
// together.
REGISTER_OFFER_CLASS(BankOffer, "bank_items_offer");
REGISTER_OFFER_CLASS(CrossPromoOffer, "CrossPromoOffer");

Ref<BaseOfferPopupModel> BankOffer::CreatePopupModel() {
  if (ClassName() != "bank_items_offer") return NoPopupModel();
  return New<BankItemsOfferPopupModel>(Ref<IOffer>(this));
}

Ref<BaseOfferPopupModel> CrossPromoOffer::CreatePopupModel() {
  if (ClassName() != "CrossPromoOffer") return NoPopupModel();
  return New<CrossPromoOfferPopupModel>(Ref<IOffer>(this));
}

Task<> BankOffer::OnInitialize() {
  co_await BaseOffer::OnInitialize();
  // A sale that was running when the game closed puts its list back once the bank is there; a bank that starts
  // later does so itself.
  if (IsStarted() && EndTime() > ITimeService::Now() && Session::Provider::TryGet<IBankProvider>()) {
    // Set before the wait in PutListInForce(), so that a state update in the meantime does not run
    // the command a second time.
    _itemsReplaced = true;
    PutListInForce().Forget();
  }
}

void BankOffer::OnStateUpdate() {
  BaseOffer::OnStateUpdate();
  if (IsStarted() && !_itemsReplaced) {
    UpdateBankItemsOfferCommand(Uid()).Execute().Forget();
    _itemsReplaced = true;
  } else if (!IsStarted() && _itemsReplaced) {
    // The sale is over: the bank's own list is in force again.
    _itemsReplaced = false;
    PutBankListBack().Forget();
  }
}

Task<> BankOffer::PutListInForce() {
  co_await Session::Provider::Run<IBankProvider>();
  // Asked again, since the sale may have ended while the bank was starting.
  if (IsStarted()) co_await UpdateBankItemsOfferCommand(Uid()).Execute();
}

Task<> BankOffer::PutBankListBack() {
  const auto bank = Session::Provider::TryGet<IBankProvider>();
  if (!bank) co_return;
  // When no config is loaded, the bank keeps the list it has.
  if (const auto own = co_await Global::Config::LoadBankItemsConfig()) bank->UpdateItemsConfig(own);
}

Task<> BankOffer::ApplyRunningSales() {
  const auto offers = Session::Provider::TryGet<IOffersProvider>();
  if (!offers || !offers->IsReady()) co_return;
  for (const auto& offer : offers->ActiveOffers())
    if (const auto sale = As<BankOffer>(offer)) {
      // Marks the sale as applied, so that its next state update does not repeat the command, yet
      // still puts the bank's list back at the end.
      sale->_itemsReplaced = true;
      co_await UpdateBankItemsOfferCommand(sale->Uid()).Execute();
    }
}

}  // namespace Tidewell
