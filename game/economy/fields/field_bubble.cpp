/*
 * Fills the bubble over a field with one slot for each crop the model offers, and sizes it to at
 * most one page. A tap on a slot comes back here, and either plants the crop through the model or
 * shows why it is locked. The scroll position is handed to the model on hiding and asked for again
 * on showing.
 */
#include "game/economy/fields/field_bubble.h"

#include <algorithm>

#include "engine/canvas/layout/linear_layout_group.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/fields/field_collect_bubble_slot.h"
#include "game/economy/levels/level_lock.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/ui/widgets/texts/time_left_text.h"

namespace Tidewell {

REGISTER_STORED(FieldBubble);

// The crop is the first cost of the contract.
Ref<ItemConsumableConfig> CropChoice::Crop() const {
  return Config->CostConsumableInfos.empty() ? nullptr : Config->CostConsumableInfos.front().ItemConsumableConfig;
}

void FieldBubble::OnShow() {
  const std::vector<CropChoice> crops = Model()->GetContracts();
  FillSlots(crops);
  FitToSlots();
  if (Model()->LifetimeTimer) ShowLifeTime();

  const std::optional<float> saved = Model()->GetItemsListPosition();
  // A row that fits in one page has nothing to scroll, so with a page of 4 the position is
  // restored from 5 crops on.
  if (saved && std::ssize(crops) > _slotsInPage)
    _itemsHolder->SetAnchoredPosition({*saved, _itemsHolder->AnchoredPosition().Y});
}

void FieldBubble::OnHide() { Model()->UpdateItemsListPosition(_itemsHolder->AnchoredPosition().X); }

void FieldBubble::FillSlots(const std::vector<CropChoice>& crops) {
  std::vector<Ref<IUiElementModel>> slots;
  for (const CropChoice& crop : crops) {
    // A contract without a cost has no icon or reward to show.
    if (!crop.Crop()) continue;
    const auto slot = New<FieldCollectBubbleSlotModel>();
    slot->IconSprite = crop.Crop()->Icon();
    slot->Count = crop.Count;
    slot->Available = crop.Available;
    slot->ContractConfig = crop.Config;
    slot->Reward = crop.Crop();
    // The crop is captured by value because the list it comes from ends with OnShow, long before a
    // tap.
    slot->StartContract =
        Bind(this, [this, crop](const Ref<FieldCollectBubbleSlot>& tapped) { OnSlotTapped(crop, tapped); });
    slots.push_back(slot);
  }
  _fieldBubbleSlots->SetData(_fieldCollectBubbleSlotTemplate, slots);
}

void FieldBubble::FitToSlots() {
  // The layout must take in the new slots before it is measured below.
  Layout::RebuildImmediate(_layoutGroup->Owner());
  const auto slots = static_cast<float>(_slotsInPage);
  // Four slots 100 wide, with spacing 10 and total padding 20, make a page of 400 + 30 + 20 = 450.
  // A row that prefers 230 gets 230, and a longer one stays at 450 and scrolls.
  const float pageWidth = _fieldCollectBubbleSlotTemplate->GetRect()->SizeDelta().X * slots +
                          _layoutGroup->Spacing() * (slots - 1) + _layoutGroup->GetPadding().Total(Axis::Horizontal);
  const float width = std::min(pageWidth, _layoutGroup->Measure(Axis::Horizontal).Preferred);
  _bubbleRect->SetSize({width, _bubbleRect->Size().Y});
}

void FieldBubble::ShowLifeTime() {
  _lifeTimeHeader->Owner()->SetActive(true);
  // The bubble grows by the header's height, so the row of crops keeps its own.
  _bubbleRect->SetSize(_bubbleRect->Size() + Vector2{0, _lifeTimeHeader->Size().Y});
  EngineEvents() += ShowTimeLeft(_lifeTimeText, Model()->LifetimeTimer);
}

void FieldBubble::OnSlotTapped(const CropChoice& crop, const Ref<FieldCollectBubbleSlot>& slot) {
  if (crop.Available) return Model()->CropPlanted(crop.Config->Uid());
  LevelLock::ShowFlyingText(*slot, *crop.Crop());
}

}  // namespace Tidewell
