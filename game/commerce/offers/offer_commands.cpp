/*
 * Small asynchronous steps that store or remove one offer's record through the offers model, or
 * hand a bank sale's pack list to the bank. Each takes itself by value, so the coroutine owns its
 * data even when the command was a temporary.
 */
#include "game/commerce/offers/offer_commands.h"

#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/model/offers_model.h"
#include "game/core/session/session.h"
#include "game/profile/models/update_model_command.h"

namespace Tidewell {

Task<> UpdateOfferCommand::Execute(this UpdateOfferCommand self) {
  // The callback captures its own reference to the offer and so does not depend on the command
  // object.
  const auto offer = self._offer;
  co_await UpdateModelCommand<IOffersModel>([offer](const Ref<IOffersModel>& model) {
    model->UpdateOffer(offer);
  }).Execute();
}

Task<> RemoveOfferCommand::Execute(this RemoveOfferCommand self) {
  const auto offer = self._offer;
  co_await UpdateModelCommand<IOffersModel>([offer](const Ref<IOffersModel>& model) {
    model->RemoveOffer(offer);
  }).Execute();
}

Task<> UpdateBankItemsOfferCommand::Execute(this UpdateBankItemsOfferCommand self) {
  const auto config = co_await TryLoadOfferConfigCommand<IBankItemsConfig>(self._offerUid).Execute();
  if (!config) co_return;
  // The bank is looked up only after the load has finished; without one the loaded list is
  // dropped.
  if (const auto bank = Session::Provider::TryGet<IBankProvider>()) bank->UpdateItemsConfig(config);
}

}  // namespace Tidewell
