/*
 * Fills the tooltip from its model once, when it is created, and keeps it beside the target when
 * the screen changes.
 */
#include "game/economy/fields/field_consumable_tooltip.h"

#include "engine/scene/scene_object.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

REGISTER_STORED(FieldConsumableTooltip);

Task<> FieldConsumableTooltip::OnCreateElement() {
  _titleText->SetLocalizationKey(Model()->Title);
  _durationText->SetText(Model()->Duration);
  _priceText->SetText(LocalizationUtility::ToGroupedString(Model()->Price));
  _countText->SetText(LocalizationUtility::ToGroupedString(Model()->Count));
  // A price of 0 swaps the price display for the free one.
  _defaultPrice->SetActive(Model()->Price > 0);
  _freePrice->SetActive(Model()->Price == 0);
  // The same action places the tooltip now and after each screen change.
  const Action place = Bind(this, [this] { PlaceBeside(*this, Model()->TargetRect, _offset); });
  place();
  EngineEvents() += PlaceAgainOnScreenChanges(place);
  return BaseUiElement::OnCreateElement();
}

}  // namespace Tidewell
