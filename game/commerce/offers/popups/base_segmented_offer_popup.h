#pragma once

#include <functional>

#include "game/commerce/offers/popups/base_offer_popup.h"
#include "game/commerce/offers/segmented/segmented_offer.h"

namespace Tidewell {

class SegmentedOfferSlotItem;

// What the popups of segmented offers share, whatever their model: buying a slot, and taking the bonus.
class SegmentedOfferPopupCore : public OfferPopupCore {
protected:
  // Nothing for a bought-out slot, nor while a purchase of this offer runs. A purchase closes the popup unless told
  // not to; the callback comes first.
  void PurchaseSlot(Ref<SegmentedOfferSlot> slot, bool dontHide = false, std::function<void()> onSuccess = nullptr);
  void TakeBonusSlot(Ref<SegmentedOffer> offer);
  Ref<SegmentedOffer> Segmented() const { return As<SegmentedOffer>(CurrentOffer()); }

  // Pairs the cells with the slots by index, each purchase closing the popup.
  void BindSlots(const std::vector<Ref<SegmentedOfferSlotItem>>& cells);
  static void ClearCells(const std::vector<Ref<SegmentedOfferSlotItem>>& cells);

private:
  // The cell of a slot shows that its purchase runs, through the store's answer and its confirmation.
  void ShowBusy(const Ref<SegmentedOfferSlot>& slot, bool busy) const;
};

// The base of the popups of segmented offers, typed by their model.
template <class TModel>
class BaseSegmentedOfferPopup : public BaseUiElement<TModel, SegmentedOfferPopupCore> {
protected:
  Ref<BaseOfferPopupModel> OfferModel() const final { return this->Model(); }
};

}  // namespace Tidewell
