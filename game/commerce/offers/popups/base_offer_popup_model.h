#pragma once

#include <optional>

#include "base/time/time_span.h"
#include "game/commerce/offers/offer_popup_description.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IOffer;

// The model of every offer's popup: the offer shown, and why and how it is shown.
class BaseOfferPopupModel : public BaseUiElementModel {
public:
  explicit BaseOfferPopupModel(Ref<IOffer> offer) : _offer(std::move(offer)) {}

  const Ref<IOffer>& Offer() const { return _offer; }
  const OfferPopupDescription& Description() const { return _description; }
  bool LastChance() const { return _description.LastChance; }
  void SetLastChance(bool lastChance) { _description.LastChance = lastChance; }
  OfferShowReason ShowReason() const { return _description.ShowReason; }
  void SetShowReason(OfferShowReason reason) { _description.ShowReason = reason; }
  bool FirstTime() const { return _description.FirstTime; }
  void SetFirstTime(bool firstTime) { _description.FirstTime = firstTime; }

  // When set, the last-chance countdown starts from it rather than from the offer's interval.
  std::optional<TimeSpan> OverrideLastChanceTime;

private:
  Ref<IOffer> _offer;
  OfferPopupDescription _description;
};

}  // namespace Tidewell
