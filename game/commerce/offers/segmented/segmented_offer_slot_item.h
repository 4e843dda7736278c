#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/stored/asset_reference.h"
#include "engine/scene/component.h"
#include "game/commerce/offers/segmented/segmented_offer_slot.h"
#include "game/economy/consumables/consumable_amount.h"

namespace Tidewell {

class Button;
class ConfirmButton;
class OfferAttachmentItem;
class SceneObject;
class TextTarget;

// The cell of one slot of a segmented offer, or of its bonus: the price, the discount, a check once bought out, and
// the rewards spread over the views of the set that fits them best.
class SegmentedOfferSlotItem : public Component {
public:
  // One arrangement of reward views; a template may hold several, for few or many rewards.
  struct AttachmentsSet {
    size_t Length() const { return _items.size(); }
    const std::vector<Ref<OfferAttachmentItem>>& Items() const { return _items; }

    std::vector<Ref<OfferAttachmentItem>> _items;

    STORED_RECORD(_items);
  };

  GiveRewardPopupSkinType RewardPopupSkinType() const { return _rewardPopupSkinType; }
  const AssetReference& RewardPopupReference() const { return _rewardPopupReference; }

  // What must be loaded with the cell: its reward popup, when it has its own.
  virtual std::vector<AssetReference> GetAssets() const;
  // Shows a slot, and binds its purchase. A discount key shows the discount through that text.
  virtual void Set(Ref<SegmentedOfferSlot> slot, std::function<void()> onPurchaseClick, std::string discountKey);
  // Shows the bonus pack, and binds its taking.
  void Set(std::vector<ConsumableAmount> consumables, std::function<void()> onTakeClick);
  // False when the cell has no views for rewards.
  bool SetStableAttachments(const std::vector<ConsumableAmount>& consumables);
  // The views of the smallest set that holds that many, shown; the other sets are hidden.
  std::vector<Ref<OfferAttachmentItem>> SelectAttachmentItems(size_t count);
  // Drops what the purchase button was bound to.
  void Clear();
  // While its purchase runs, the price gives way to a turning wheel and the button takes no tap.
  void SetBusy(bool busy);
  const Ref<SegmentedOfferSlot>& Slot() const { return _slot; }

private:
  Task<> ShowRewards(ConsumableCounts counts);
  // The purchase button's press; one that asks first is armed by the first tap and spends on the second.
  void BindPurchase(std::function<void()> onClick, bool asksFirst);
  Ref<ConfirmButton> PurchaseConfirmButton() const;

  Ref<TextTarget> _priceText;
  Ref<SceneObject> _customPriceDiamond;
  std::vector<AttachmentsSet> _stableAttachmentItems;
  Ref<TextTarget> _saleText;
  Ref<SceneObject> _saleMark;
  Ref<Button> _purchaseButton;
  Ref<SceneObject> _checkMark;
  Ref<SceneObject> _busyWheel;
  GiveRewardPopupSkinType _rewardPopupSkinType = GiveRewardPopupSkinType::None;
  AssetReference _rewardPopupReference;

  Ref<SegmentedOfferSlot> _slot;

  STORED(SegmentedOfferSlotItem, Component, _priceText, _customPriceDiamond, _stableAttachmentItems, _saleText,
         _saleMark, _purchaseButton, _checkMark, _busyWheel, _rewardPopupSkinType, _rewardPopupReference);
};

}  // namespace Tidewell
