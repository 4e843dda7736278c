#pragma once

#include "game/commerce/offers/popups/base_offer_popup_model.h"

namespace Tidewell {

// The models of the offers' popups: each holds only its offer, and names the popup that shows it.
#define TIDEWELL_OFFER_POPUP_MODEL(Name)          \
  class Name final : public BaseOfferPopupModel { \
  public:                                         \
    using BaseOfferPopupModel::BaseOfferPopupModel; \
  }

TIDEWELL_OFFER_POPUP_MODEL(UsualOfferPopupModel);
TIDEWELL_OFFER_POPUP_MODEL(SlotsDefaultOfferPopupModel);
TIDEWELL_OFFER_POPUP_MODEL(SlotsCustomOfferPopupModel);
TIDEWELL_OFFER_POPUP_MODEL(OneTimeOfferPopupModel);
TIDEWELL_OFFER_POPUP_MODEL(SprinklerOfferPopupModel);
TIDEWELL_OFFER_POPUP_MODEL(AirDancerOfferPopupModel);
TIDEWELL_OFFER_POPUP_MODEL(EnergyOfferPopupModel);
TIDEWELL_OFFER_POPUP_MODEL(BaseCascadOfferPopupModel);
TIDEWELL_OFFER_POPUP_MODEL(DecorCascadOfferPopupModel);
TIDEWELL_OFFER_POPUP_MODEL(RepurchaseCascadOfferPopupModel);
TIDEWELL_OFFER_POPUP_MODEL(PiggyBankOfferPopupModel);

#undef TIDEWELL_OFFER_POPUP_MODEL

}  // namespace Tidewell
