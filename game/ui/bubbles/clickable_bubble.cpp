/*
 * Runs the life of a bubble with one button. Showing it subscribes to the button, hands the pivot
 * to the model's owner and sets the icon; hiding it ends the subscription and reports the same
 * pivot as removed. The version with a tick adds a check of what is missing, made on showing and
 * again at each update of the consumables.
 */
#include "game/ui/bubbles/clickable_bubble.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/pivots/pivot.h"

namespace Tidewell {

REGISTER_STORED(ClickableBubbleCore);
REGISTER_STORED(CheckmarkBubbleCore);

Ref<IPivot> ClickableBubbleCore::PointerPivot() const { return _pointerPivot; }

void ClickableBubbleCore::OnShow() {
  // Kept in a member so that OnHide can end it; a bubble shown again then has one handler, not
  // two.
  _clicks = _button->OnClick.Subscribe(this, &ClickableBubbleCore::OnClick);
  if (Model()->OnPivotAdded) Model()->OnPivotAdded(_pointerPivot);
  const Ref<Sprite> icon = Model()->Icon ? Model()->Icon() : nullptr;
  if (icon && Alive(_iconImage)) _iconImage->SetOverrideSprite(icon);
}

void ClickableBubbleCore::OnHide() {
  _clicks.Reset();
  if (Model()->OnPivotRemoved) Model()->OnPivotRemoved(_pointerPivot);
}

void ClickableBubbleCore::OnClick() {
  // The local copy keeps the action alive while it runs, even if it replaces itself in the model.
  if (const Action action = Model()->OnClick) action();
}

void CheckmarkBubbleCore::OnShow() {
  ClickableBubbleCore::OnShow();
  if (!Cast<ClickableBubbleWithCheckmarkModel>(Model())->ShowCheckmark) return;
  RefreshCheckMark();
  _consumableUpdates = Message::Other::UpdateConsumables::Subscribe(this, &CheckmarkBubbleCore::RefreshCheckMark);
}

void CheckmarkBubbleCore::OnHide() {
  ClickableBubbleCore::OnHide();
  _consumableUpdates.Reset();
}

Ref<ItemConsumableConfig> CheckmarkBubbleCore::FirstConsumable() const {
  const auto& needed = Cast<ClickableBubbleWithCheckmarkModel>(Model())->Consumables;
  // A list that is absent and one that is empty both give null. Of several goods only the first
  // counts.
  return needed && !needed->empty() ? needed->front().ItemConsumableConfig : nullptr;
}

void CheckmarkBubbleCore::RefreshCheckMark() {
  const auto model = Cast<ClickableBubbleWithCheckmarkModel>(Model());
  // One missing good is enough to turn the tick off. Without a list the image keeps the state it
  // had.
  if (model->ShowCheckmark && model->Consumables && Alive(_checkmarkImage))
    _checkmarkImage->SetEnabled(ConsumableUtility::GetMissingConsumables(*model->Consumables).empty());
}

}  // namespace Tidewell
