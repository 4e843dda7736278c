/*
 * Fills the tooltip once on creation with either a price or the notice that the maximum is
 * reached, and keeps it beside its target when the screen changes.
 */
#include "game/economy/insects/buy_insect_tooltip.h"

#include "engine/scene/scene_object.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

REGISTER_STORED(BuyInsectTooltip);

Task<> BuyInsectTooltip::OnCreateElement() {
  _titleText->SetLocalizationKey(Model()->TitleKey);
  const bool isMaximum = Model()->GetIsMaximum();
  _priceBlock->SetActive(!isMaximum);
  _maximumBlock->SetActive(isMaximum);
  if (!isMaximum) {
    // A missing cost function means free and shows 0.
    _cost->SetText(LocalizationUtility::ToGroupedString(Model()->GetCoinsCost ? Model()->GetCoinsCost() : 0));
    // The price turns red when the player cannot afford it.
    if (!Model()->GetCoinsAvailable()) _cost->SetColor(Color{1, 0, 0, 1});
  }
  const Action place = Bind(this, [this] { PlaceBeside(*this, Model()->TargetRectTransform, _offset); });
  place();
  EngineEvents() += PlaceAgainOnScreenChanges(place);
  return BaseUiElement::OnCreateElement();
}

}  // namespace Tidewell
