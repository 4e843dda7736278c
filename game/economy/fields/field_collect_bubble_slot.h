#pragma once

#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Button;
class ContractConfig;
class CropConsumableConfig;
class FieldCollectBubbleSlot;
class GrayscaleEffect;
class Image;
class ItemConsumableConfig;
class SceneObject;
class Sprite;
class TextTarget;
class ToolHolder;

struct FieldCollectBubbleSlotModel final : BaseUiElementModel {
  Ref<Sprite> IconSprite;
  int Count = 0;
  bool Available = true;
  Ref<Tidewell::ContractConfig> ContractConfig;
  std::function<void(Ref<FieldCollectBubbleSlot>)> StartContract;
  Ref<ItemConsumableConfig> Reward;
};

// One crop of the bubble: tap it for this field, drag it over many, or hold it to learn more.
class FieldCollectBubbleSlot final : public BaseUiElement<FieldCollectBubbleSlotModel> {
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void SetContent(int count);
  void ShowPrice() const;
  Task<> SetUpToolAndTooltip();
  Ref<BaseUiElementModel> CropTooltip(const CropConsumableConfig& crop) const;

  Ref<ToolHolder> _toolHolder;
  Ref<GrayscaleEffect> _grayscale;
  Ref<Image> _icon;
  Ref<Button> _button;
  Ref<TextTarget> _counter;
  Ref<SceneObject> _counterBadge;  // May be missing; what the stock is written on, shown only with a stock.
  Ref<SceneObject> _priceTag;      // May be missing; hidden for a crop that is locked or costs nothing.
  Ref<TextTarget> _priceText;
  Subscription _tooltip;

  STORED(FieldCollectBubbleSlot, BaseUiElement, _toolHolder, _grayscale, _icon, _button, _counter, _counterBadge,
         _priceTag, _priceText);
};

}  // namespace Tidewell
