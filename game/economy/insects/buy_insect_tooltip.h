#pragma once

#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class TextTarget;

struct BuyInsectTooltipModel final : BaseUiElementModel {
  Ref<RectTransform> TargetRectTransform;
  std::string TitleKey;
  std::function<int()> GetCoinsCost;  // Absent when it is free.
  std::function<bool()> GetCoinsAvailable;
  std::function<bool()> GetIsMaximum;
};

// What one more insect or animal costs, or that there is no room for it.
class BuyInsectTooltip final : public BaseUiElement<BuyInsectTooltipModel> {
  Task<> OnCreateElement() override;

  Ref<TextTarget> _titleText;
  Ref<SceneObject> _priceBlock;
  Ref<SceneObject> _maximumBlock;
  float _offset = 0;
  Ref<TextTarget> _cost;

  STORED(BuyInsectTooltip, BaseUiElement, _titleText, _priceBlock, _maximumBlock, _offset, _cost);
};

}  // namespace Tidewell
