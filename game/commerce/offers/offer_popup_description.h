#pragma once

#include "game/commerce/offers/offer_show_reason.h"

namespace Tidewell {

// The circumstances of one showing of an offer.
struct OfferPopupDescription {
  bool LastChance = false;
  bool FirstTime = false;
  OfferShowReason ShowReason{};
};

}  // namespace Tidewell
