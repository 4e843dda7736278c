#pragma once

#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/graphic_material.h"

namespace Tidewell {

class Button;
class ConfirmButton;
class Image;
class Sprite;
class TextTarget;

struct StorageUpgradeItemModel final : BaseUiElementModel {
  ConsumableInfo ConsumablePriceInfo;
  std::function<int()> GetTotalDiamondCost;  // Of what is missing.
  std::function<void(Action onSuccess)> BuyClick;
  std::function<void(Ref<ItemConsumableConfig>)> LensClicked;  // May be empty.
};

// One material of an upgrade: how many the player has and needs, and the price of the rest.
class StorageUpgradeItem final : public BaseUiElement<StorageUpgradeItemModel> {
  void OnShow() override;
  void OnHide() override;

  // Answers whether the player is short.
  bool UpdateCountText() const;
  void ShowShortage(bool isShort) const;
  void CreateTooltipPresenter();
  void OnBuyClick();

  Ref<Image> _iconImage;
  Ref<TextTarget> _consumableCountText;
  GraphicMaterial _redColorFontMaterial;
  GraphicMaterial _whiteColorFontMaterial;
  Ref<TextTarget> _diamondPriceText;
  Ref<SceneObject> _diamondBuyingHolder;
  Ref<ConfirmButton> _buyButton;
  Ref<Image> _lensImage;
  Ref<Sprite> _doneSprite;
  Ref<Sprite> _lensSprite;
  Ref<Button> _lensButton;
  Subscription _tooltip;

  STORED(StorageUpgradeItem, BaseUiElement, _iconImage, _consumableCountText, _redColorFontMaterial,
         _whiteColorFontMaterial, _diamondPriceText, _diamondBuyingHolder, _buyButton, _lensImage, _doneSprite,
         _lensSprite, _lensButton);
};

}  // namespace Tidewell
