#pragma once

#include "game/commerce/offers/popups/base_offer_popup_model.h"

namespace Tidewell {

// The popup of a bank sale.
class BankItemsOfferPopupModel final : public BaseOfferPopupModel {
public:
  using BaseOfferPopupModel::BaseOfferPopupModel;
};

// The popup that invites the player to another game.
class CrossPromoOfferPopupModel final : public BaseOfferPopupModel {
public:
  using BaseOfferPopupModel::BaseOfferPopupModel;
};

}  // namespace Tidewell
