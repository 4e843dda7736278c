/*
 * Declares the tooltip that sells an item to the market, with the model its opener fills in. The
 * model names the item, the provider that prices and performs the sale, and the place to stand
 * beside.
 */
#pragma once

#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/tooltips/tooltip_model.h"

namespace Tidewell {

class Button;
class GrayscaleEffect;
class Image;
class INewMarketProvider;
class ItemConsumableConfig;
class TextTarget;

// Beside a storage's cell: how many of its goods to sell to the market, and for how much.
struct NewMarketTooltipModel final : BaseUiElementModel, IUiTooltipModel, IUIInteractionTypeHolder {
  TooltipBehaviourFlags BehaviourFlags() const override {
    return TooltipBehaviourFlags::HideOnPointerDownOutside | TooltipBehaviourFlags::HideWithPopup;
  }

  // May be null; the tooltip then isn't placed beside anything.
  Ref<RectTransform> TargetRectTransform;
  // This and the provider are dereferenced without a check as the tooltip is created, so both must
  // be set beforehand.
  Ref<ItemConsumableConfig> ConsumableConfig;
  Ref<INewMarketProvider> MarketProvider;
};

class NewMarketTooltip final : public BaseUiElement<NewMarketTooltipModel> {
  Task<> OnCreateElement() override;

  int Available() const;
  void UpdateView();
  void OnSell();

  Ref<TextTarget> _titleText;
  Ref<TextTarget> _descriptionText;
  Ref<TextTarget> _countText;
  Ref<TextTarget> _priceText;
  Ref<Button> _buttonSell;
  Ref<Button> _buttonPlus;
  Ref<Button> _buttonMinus;
  Ref<GrayscaleEffect> _grayscaleEffect;
  Ref<GrayscaleEffect> _grayscaleEffectPlus;
  Ref<GrayscaleEffect> _grayscaleEffectMinus;
  Ref<Image> _itemImage;
  float _offset = 0;

  // UpdateView keeps it at 1 or more, even when nothing can be sold.
  int _sellCount = 0;
  int _sellPrice = 0;

  STORED(NewMarketTooltip, BaseUiElement, _titleText, _descriptionText, _countText, _priceText, _buttonSell,
         _buttonPlus, _buttonMinus, _grayscaleEffect, _grayscaleEffectPlus, _grayscaleEffectMinus, _itemImage, _offset);
};

}  // namespace Tidewell
