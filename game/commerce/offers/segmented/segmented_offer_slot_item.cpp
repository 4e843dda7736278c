/*
 * Fills the cell that shows one slot of an offer, or its bonus gift, and ties the cell's button to
 * the purchase. One Set takes a slot and shows its price, discount and completed mark; the other
 * takes ready consumables and shows a gift. Both pass through BindPurchase for the button and
 * SetStableAttachments for the reward views, the slot's rewards being converted asynchronously
 * first. SetBusy relies on the slot kept by the first Set, and Clear undoes the button's binding.
 */
#include "game/commerce/offers/segmented/segmented_offer_slot_item.h"

#include <algorithm>

#include "engine/canvas/controls/button.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/offers/popups/base_offer_popup.h"
#include "game/commerce/store/i_store_service.h"
#include "game/core/collections/lists.h"
#include "game/core/configs/base_config.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

std::vector<AssetReference> SegmentedOfferSlotItem::GetAssets() const {
  // An unset reference is left out, so the list holds only something that can be loaded.
  if (_rewardPopupReference.IsSet()) return {_rewardPopupReference};
  return {};
}

namespace {

// A store price has no currency icon beside it: the amount takes the middle of the button, its right margin on both
// sides.
void CentreWithoutIcon(RectTransform& label) {
  const Vector2 min = label.OffsetMin();
  const Vector2 max = label.OffsetMax();
  // With offsets min (40, 5) and max (-12, -5), the left edge becomes 12, equal to the margin on
  // the right. The result depends only on the right margin, so filling the cell again does not
  // shift the label.
  label.SetOffsets({-max.X, min.Y}, max);
}

}  // namespace

void SegmentedOfferSlotItem::Set(Ref<SegmentedOfferSlot> slot, std::function<void()> onPurchaseClick,
                                 std::string discountKey) {
  Owner()->SetActive(true);
  // Kept for SetBusy, which needs the slot's state to decide what to show again.
  _slot = slot;
  if (_busyWheel) _busyWheel->SetActive(false);
  if (_priceText) _priceText->Owner()->SetActive(!slot->Completed);
  // The skin and the reference travel on the slot: SegmentedOffer::GetRewardPopupModel reads them
  // from there to build the popup that hands over the goods.
  slot->GiveRewardPopupSkinType = _rewardPopupSkinType;
  slot->GiveRewardPopupReference = _rewardPopupReference;
  if (slot->Completed) {
    if (_purchaseButton) _purchaseButton->SetInteractable(false);
    if (_customPriceDiamond) _customPriceDiamond->SetActive(false);
  } else {
    if (_customPriceDiamond) _customPriceDiamond->SetActive(slot->HasCustomPrice());
    if (_priceText && !slot->HasCustomPrice()) CentreWithoutIcon(*_priceText->Owner()->GetRect());
    if (_priceText) {
      if (slot->HasCustomPrice()) {
        _priceText->SetText(LocalizationUtility::ToGroupedString(slot->CustomPrice().front().Count));
      } else if (const auto store = Session::Service::TryGet<IStoreService>()) {
        // Without a store service the label keeps the text it had.
        _priceText->SetText(store->GetLocalizedPrice(slot->RealProductUid));
      }
    }
    // A price in diamonds takes two taps, as every diamond spend does; a price of the store is asked about by the
    // store's own sheet.
    BindPurchase(std::move(onPurchaseClick), slot->HasCustomPrice());
  }
  const std::string discount = discountKey.empty()
                                   ? slot->DiscountText
                                   : LocalizationUtility::LocalizeWithTag(discountKey, "discount", slot->DiscountText);
  if (_saleText) _saleText->SetText(discount);
  // Judged by the raw discount, because the localized phrase can have text of its own even when
  // the discount is empty.
  if (_saleMark) _saleMark->SetActive(!slot->DiscountText.empty());
  if (_checkMark) _checkMark->SetActive(slot->Completed);
  ShowRewards(slot->AllConsumables()).Forget();
}

// Leaves _slot alone, so SetBusy does nothing on a cell that has only ever shown a gift.
void SegmentedOfferSlotItem::Set(std::vector<ConsumableAmount> consumables, std::function<void()> onTakeClick) {
  // A gift's button says Take, with no price beside it.
  if (_priceText) CentreWithoutIcon(*_priceText->Owner()->GetRect());
  BindPurchase(std::move(onTakeClick), false);
  SetStableAttachments(consumables);
}

void SegmentedOfferSlotItem::BindPurchase(std::function<void()> onClick, bool asksFirst) {
  // Without a handler the earlier binding stays as it is; Clear is the way to remove one.
  if (!onClick) return;
  const auto button = PurchaseConfirmButton();
  if (!button) return Log::Error("SegmentedOfferSlotItem purchase button has no ConfirmButton");
  button->Reload();
  button->OnPressed = std::move(onClick);
  // asksFirst is captured by value because the button calls this long after BindPurchase has
  // returned.
  button->IsAutoConfirmed = [asksFirst] { return !asksFirst; };
}

Ref<ConfirmButton> SegmentedOfferSlotItem::PurchaseConfirmButton() const {
  return _purchaseButton ? _purchaseButton->Owner()->GetComponent<ConfirmButton>() : nullptr;
}

void SegmentedOfferSlotItem::SetBusy(bool busy) {
  if (!_busyWheel || !_slot) return;
  _busyWheel->SetActive(busy);
  // When the wheel stops, the price returns only for a slot still on sale, so a purchase that
  // completed the slot leaves it hidden.
  if (_priceText) _priceText->Owner()->SetActive(!busy && !_slot->Completed);
  if (_customPriceDiamond) _customPriceDiamond->SetActive(!busy && !_slot->Completed && _slot->HasCustomPrice());
}

Task<> SegmentedOfferSlotItem::ShowRewards(ConsumableCounts counts) {
  const auto converted = co_await ConsumableUtility::ConvertConsumables(std::move(counts));
  // The conversion may suspend, and the cell can be destroyed in the meantime.
  if (Alive(Owner())) SetStableAttachments(converted);
}

bool SegmentedOfferSlotItem::SetStableAttachments(const std::vector<ConsumableAmount>& consumables) {
  if (_stableAttachmentItems.empty()) return false;
  // A copy, so erasing from it below leaves the stored groups intact.
  std::vector<Ref<OfferAttachmentItem>> views = SelectAttachmentItems(consumables.size());
  // A view kept for a consumable takes it wherever it stands in the list.
  std::vector<ConsumableAmount> others;
  for (const auto& consumable : consumables) {
    const std::string uid = consumable.Config ? consumable.Config->Uid() : "";
    const auto reserved = std::ranges::find_if(views, [&](const Ref<OfferAttachmentItem>& view) {
      // A consumable without a config has an empty uid, which must not match the views that are
      // reserved for nothing.
      return view && !uid.empty() && view->OverrideConsumableUid() == uid;
    });
    if (reserved != views.end() && Alive(*reserved)) {
      (*reserved)->Set(consumable.Config, consumable.Count);
      // Taken out so that the general fill below can neither overwrite nor hide it. With a plain
      // view and one reserved for "gem", the list gem, coin puts gem in the reserved view and
      // leaves the plain one for coin.
      views.erase(reserved);
    } else {
      others.push_back(consumable);
    }
  }
  SetElements(
      views, others,
      [](const Ref<OfferAttachmentItem>& view, const ConsumableAmount& consumable) {
        if (!Alive(view)) return;
        view->Owner()->SetActive(true);
        view->Set(consumable.Config, consumable.Count);
      },
      [](const Ref<OfferAttachmentItem>& view) {
        if (Alive(view)) view->Owner()->SetActive(false);
      });
  return true;
}

// Picks the smallest group that holds count items, or the largest group when none does. With
// groups of 5, 1 and 3, a count of 2 starts from 5, passes over 1 as too small and settles on 3; a
// count of 7 gets the group of 5. At least one group must exist, since index 0 is read
// unconditionally; SetStableAttachments checks that beforehand.
std::vector<Ref<OfferAttachmentItem>> SegmentedOfferSlotItem::SelectAttachmentItems(size_t count) {
  size_t largest = 0;
  for (size_t index = 1; index < _stableAttachmentItems.size(); ++index)
    if (_stableAttachmentItems[index].Length() > _stableAttachmentItems[largest].Length()) largest = index;
  if (count >= _stableAttachmentItems[largest].Length()) return _stableAttachmentItems[largest].Items();
  size_t chosen = largest;
  for (size_t index = 0; index < _stableAttachmentItems.size(); ++index) {
    const size_t length = _stableAttachmentItems[index].Length();
    // The strict comparison means that of two fitting groups of equal length the earlier one is
    // kept.
    if (length < _stableAttachmentItems[chosen].Length() && length >= count) chosen = index;
  }
  for (size_t index = 0; index < _stableAttachmentItems.size(); ++index)
    for (const auto& item : _stableAttachmentItems[index].Items())
      if (Alive(item)) item->Owner()->SetActive(index == chosen);
  return _stableAttachmentItems[chosen].Items();
}

// Drops the handler given to Set, and whatever its closure captured, then reloads the button as
// BindPurchase does.
void SegmentedOfferSlotItem::Clear() {
  const auto button = PurchaseConfirmButton();
  if (!button) return;
  button->ClearOnPressed();
  button->Reload();
}

REGISTER_STORED(SegmentedOfferSlotItem);

}  // namespace Tidewell
