/*
 * Declares the tooltip for a crop and the model it reads; the slot that is held fills the model.
 */
#pragma once

#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class TextTarget;

struct FieldConsumableTooltipModel final : BaseUiElementModel {
  // The tooltip is placed beside this rectangle.
  Ref<RectTransform> TargetRect;
  std::string Title;  // A key.
  // Ready text, shown as it is, unlike the title.
  std::string Duration;
  int Price = 0;
  int Count = 0;
};

// A crop's name, growing time, price and stock.
class FieldConsumableTooltip final : public BaseUiElement<FieldConsumableTooltipModel> {
  Task<> OnCreateElement() override;

  Ref<TextTarget> _titleText;
  Ref<TextTarget> _durationText;
  Ref<TextTarget> _priceText;
  Ref<TextTarget> _countText;
  // Shown for a price above 0; _freePrice takes its place at 0.
  Ref<SceneObject> _defaultPrice;
  Ref<SceneObject> _freePrice;
  float _offset = 0;

  STORED(FieldConsumableTooltip, BaseUiElement, _titleText, _durationText, _priceText, _countText, _defaultPrice,
         _freePrice, _offset);
};

}  // namespace Tidewell
