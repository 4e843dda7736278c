/*
 * Shows the price of a region against what the player holds and passes a press of the buy button
 * to the model. Each show reads the count afresh, wires the button and sets the header; hiding
 * drops the button's subscription. The popup spends nothing itself.
 */
#include "game/location_items/world/region_unlock_popup.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/graphic_material.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

class RegionUnlockPopup final : public BaseUiElement<RegionUnlockPopupModel> {
  void OnShow() override {
    UpdateConsumable();
    _buyClicks = _buyButton->OnClick.Subscribe(this, &RegionUnlockPopup::OnBuyButtonClicked);
    _localizationTarget->SetLocalizationKey(Model()->HeaderLocalizationKey);
  }

  void OnHide() override { _buyClicks = {}; }

  // Runs from OnShow only, so a count that changes while the popup is open isn't redrawn until the
  // next show. Without a count callback the player is taken to hold 0.
  void UpdateConsumable() {
    const ConsumableInfo& price = Model()->RegionUnlockCostInfo;
    const int current = Model()->GetCurrentCurrencyCount ? Model()->GetCurrentCurrencyCount() : 0;
    // Red means short of the price: 30 held against 50 is red, while exactly 50 is already white.
    _consumableCount->SetMaterial(current < price.Count ? _redColorFontMaterial : _whiteColorFontMaterial);
    _consumableCount->SetText(LocalizationUtility::ToGroupedFraction(current, price.Count));
    // Without a config or an icon the image keeps the sprite and colour it had.
    if (price.ItemConsumableConfig && price.ItemConsumableConfig->Icon()) {
      _consumableImage->SetColor(Color::White());
      _consumableImage->SetSprite(price.ItemConsumableConfig->Icon());
    }
  }

  void OnBuyButtonClicked() {
    if (Model()->TryUnlockRegion) Model()->TryUnlockRegion();
  }

  Ref<Image> _consumableImage;
  Ref<TextTarget> _consumableCount;
  GraphicMaterial _redColorFontMaterial{.Tint = Color{1, 0.42f, 0.36f, 1}};
  GraphicMaterial _whiteColorFontMaterial{.Tint = Color::White()};
  Ref<Button> _buyButton;
  Ref<TextTarget> _localizationTarget;
  Subscription _buyClicks;

  STORED(RegionUnlockPopup, BaseUiElement, _consumableImage, _consumableCount, _redColorFontMaterial,
         _whiteColorFontMaterial, _buyButton, _localizationTarget);
};

REGISTER_STORED(RegionUnlockPopup);

}  // namespace Tidewell
