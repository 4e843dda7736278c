/*
 * Adds what three kinds of clickable bubble draw beyond the common button and icon. Each OnShow
 * calls its base first, which wires the button and the tick, and then fills its own images and
 * texts from the model as it stands at that moment.
 */
#include "game/ui/bubbles/simple_bubbles.h"

#include "engine/canvas/graphics/image.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(SimpleBubble);
REGISTER_STORED(SimpleBubbleWithCheckmark);
REGISTER_STORED(CompleteBuildBubble);
REGISTER_STORED(WigwamBubble);
REGISTER_STORED(CustomCounterBubble);
REGISTER_STORED(EmptyBubble);

void CompleteBuildBubble::OnShow() {
  ClickableBubbleWithCheckmark::OnShow();
  if (Alive(_descriptionTarget)) _descriptionTarget->SetLocalizationKey(Model()->DescriptionKey);
  // The image is touched only when the flag is set; with nothing needed, its override becomes
  // null.
  if (Model()->UseIconFromConsumable && Alive(_consumableImage))
    _consumableImage->SetOverrideSprite(FirstConsumable() ? FirstConsumable()->Icon() : nullptr);
}

void WigwamBubble::OnShow() {
  ClickableBubbleWithCheckmark::OnShow();
  if (const auto config = FirstConsumable()) _consumableIcon->SetSprite(config->Icon());
}

void CustomCounterBubble::OnShow() {
  ClickableBubble::OnShow();
  _icon->SetSprite(Model()->CounterIcon);
  _counter->SetText(LocalizationUtility::ToGroupedString(Model()->Count));
}

}  // namespace Tidewell
