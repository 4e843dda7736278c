/*
 * Runs one crop's slot in the field bubble. Creation sets the look and the subscriptions at once,
 * while the tool for dragging and the tooltip wait for the crop's config to load. Later stock
 * messages change only the icon and counter, and destruction stops the tool and drops the tooltip.
 */
#include "game/economy/fields/field_collect_bubble_slot.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/fields/crop_consumable_config.h"
#include "game/economy/fields/field_consumable_tooltip.h"
#include "game/economy/levels/level_lock.h"
#include "game/economy/tools/tool_holder.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/images/grayscale_effect.h"

namespace Tidewell {

REGISTER_STORED(FieldCollectBubbleSlot);

Task<> FieldCollectBubbleSlot::OnCreateElement() {
  Model()->Available ? _grayscale->Hide() : _grayscale->Show();
  SetContent(Model()->Count);
  ShowPrice();
  // Not awaited, so the slot appears without waiting for the config.
  SetUpToolAndTooltip().Forget();

  EngineEvents() += _button->OnClick.Subscribe(this, [this] { Model()->StartContract(this); });
  EngineEvents() += Message::Other::UpdateConsumables::Subscribe(this, [this](const auto& update) {
    for (const auto& change : update.Consumables)
      if (change.Config->Uid() == Model()->ContractConfig->Uid()) SetContent(change.CurrentCount);
  });
  return BaseUiElement::OnCreateElement();
}

Task<> FieldCollectBubbleSlot::OnDestroyElement() {
  // A drag may still be going on when the bubble closes, and must not outlive its slot.
  _toolHolder->StopToolUsing();
  _tooltip.Reset();
  return {};
}

void FieldCollectBubbleSlot::SetContent(int count) {
  _icon->SetSprite(Model()->IconSprite);
  // A stock of 0 leaves the text empty and hides the badge, as does a reward whose kind shows no
  // counter.
  const bool showsCount = count != 0 && ConsumableUtility::IsShowCounterForBubble(*Model()->Reward);
  _counter->SetText(showsCount ? LocalizationUtility::ToGroupedString(count) : "");
  if (_counterBadge) _counterBadge->SetActive(showsCount);
}

// What sowing costs shows at a glance, without holding the slot for its tooltip. A locked crop's slot is grey, and
// its tooltip tells the level instead.
void FieldCollectBubbleSlot::ShowPrice() const {
  if (!_priceTag) return;
  // A reward that is not a crop has price 0, and so no tag.
  const auto crop = As<CropConsumableConfig>(Model()->Reward);
  const int price = crop ? crop->CropPrice() : 0;
  _priceTag->SetActive(price > 0 && Model()->Available);
  if (_priceText) _priceText->SetText(LocalizationUtility::ToGroupedString(price));
}

Task<> FieldCollectBubbleSlot::SetUpToolAndTooltip() {
  // Taken before the load, so that it can tell afterwards whether the slot was cancelled
  // meanwhile.
  const CancellationToken token = Token();
  const auto crop = Cast<CropConsumableConfig>(
      co_await LoadConsumableConfigCommand<ItemConsumableConfig>(Model()->ContractConfig->Uid()).Execute());
  // Stops here if so, before the tool and tooltip are set up for a slot that is gone.
  token.ThrowIfCancelled();

  _toolHolder->SetConsumableConfig(crop);
  _toolHolder->SetToolType(ToolType::Consumable);
  _toolHolder->SetIconSprite(Model()->IconSprite);
  _toolHolder->SetInteractionMask(InteractionMask::Hover);
  // A locked crop cannot be dragged over fields, though holding its slot still brings up a
  // tooltip.
  _toolHolder->SetEnabled(Model()->Available);
  _toolHolder->AddMark(crop->Uid());

  const auto tooltip = Model()->Available ? CropTooltip(*crop) : LevelLock::CreateTooltip(*this, *crop);
  // The subscription is kept in a field because the tooltip depends on it; OnDestroyElement resets
  // it.
  _tooltip = ShowWhileHeld(tooltip, *this);
}

Ref<BaseUiElementModel> FieldCollectBubbleSlot::CropTooltip(const CropConsumableConfig& crop) const {
  const auto tooltip = New<FieldConsumableTooltipModel>();
  tooltip->TargetRect = GetRect();
  tooltip->Title = crop.GetNameDescriptionKey();
  tooltip->Duration = Model()->ContractConfig->GetDurationText();
  tooltip->Price = crop.CropPrice();
  tooltip->Count = Model()->Count;
  return tooltip;
}

}  // namespace Tidewell
