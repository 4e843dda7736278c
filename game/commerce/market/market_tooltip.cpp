/*
 * Lets the player pick an amount of one item and sell it to the market. Creation fills the texts,
 * takes half of the stock as the starting amount and wires the buttons; plus and minus only shift
 * the amount, and UpdateView then brings it into range and works out the looks and the price.
 * Selling hands the amount to the market provider and hides the tooltip at once.
 */
#include "game/commerce/market/market_tooltip.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/market/i_new_market_provider.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_utility.h"
#include "game/ui/widgets/images/grayscale_effect.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

REGISTER_STORED(NewMarketTooltip);

Task<> NewMarketTooltip::OnCreateElement() {
  const auto& config = Model()->ConsumableConfig;
  if (_itemImage) _itemImage->SetOverrideSprite(config->Icon());
  // Integer division: a stock of 7 starts at 3, and a stock of 1 at 0, which the UpdateView call
  // below raises to 1.
  _sellCount = ConsumableUtility::GetConsumableCount(config->Uid()) / 2;
  if (_titleText) _titleText->SetLocalizationKey(config->GetNameDescriptionKey());
  if (_descriptionText) _descriptionText->SetLocalizationKey(config->GetEarnDescriptionKey());
  EngineEvents() += _buttonPlus->OnClick.Subscribe(this, [this] {
    ++_sellCount;
    UpdateView();
  });
  EngineEvents() += _buttonMinus->OnClick.Subscribe(this, [this] {
    --_sellCount;
    UpdateView();
  });
  EngineEvents() += _buttonSell->OnClick.Subscribe(this, &NewMarketTooltip::OnSell);
  UpdateView();
  if (Model()->TargetRectTransform) {
    const Action place = Bind(this, [this] { PlaceBeside(*this, Model()->TargetRectTransform, _offset); });
    place();
    EngineEvents() += PlaceAgainOnScreenChanges(place);
  }
  return BaseUiElement::OnCreateElement();
}

// The stock less the one piece that must stay when the provider forbids selling the last: 5 gives
// 4, and an empty stock gives -1, so callers must allow for a negative result.
int NewMarketTooltip::Available() const {
  const auto& config = Model()->ConsumableConfig;
  const int keep = Model()->MarketProvider->CanSaleLastItem(config) ? 0 : 1;
  return ConsumableUtility::GetConsumableCount(config->Uid()) - keep;
}

// The grey looks tell where the amount stops; the clamp keeps it there whatever is tapped.
void NewMarketTooltip::UpdateView() {
  const int available = Available();
  const auto grey = [](const Ref<GrayscaleEffect>& effect, bool isGrey) {
    if (!effect) return;
    if (isGrey)
      effect->Show();
    else
      effect->Hide();
  };
  if (available >= 1) {
    // With 4 available, a tap on plus at 4 makes 5, which comes back to 4 with plus grey and minus
    // not.
    _sellCount = std::clamp(_sellCount, 1, available);
    grey(_grayscaleEffect, false);
    grey(_grayscaleEffectMinus, _sellCount < 2);
    grey(_grayscaleEffectPlus, _sellCount >= available);
  } else {
    _sellCount = 1;
    for (const auto* effect : {&_grayscaleEffect, &_grayscaleEffectMinus, &_grayscaleEffectPlus}) grey(*effect, true);
  }
  if (_countText) _countText->SetText(LocalizationUtility::ToTimesString(_sellCount));
  _sellPrice = Model()->MarketProvider->GetSalePrice(Model()->ConsumableConfig, _sellCount);
  if (_priceText) _priceText->SetText(LocalizationUtility::ToGroupedString(_sellPrice));
}

void NewMarketTooltip::OnSell() {
  const Vector3 from = _buttonSell->Owner()->Position();
  // Counted anew on the tap, since the stock may have changed after the last UpdateView.
  if (Available() <= 0) {
    ShowUiFlyingTextCommand("last_item.text", from, std::nullopt, UiElementLayer::OverlayAlert).Execute().Forget();
    return;
  }
  Model()->MarketProvider->SaleItem(Model()->ConsumableConfig, _sellCount, from).Forget();
  Hide();
}

}  // namespace Tidewell
