#pragma once

#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/graphic_material.h"

namespace Tidewell {

class Button;
class Image;
class Sprite;
class TextTarget;

struct ConsumableInfoPopupItemModel final : BaseUiElementModel {
  ConsumableInfo Item;
  bool ShowCurrentAmount = false;
  std::function<void(const Ref<ItemConsumableConfig>&)> LensClicked;
  Vector2Int LensFrom{-1, -1};  // Where the lens's search counts from.
};

// One entry of a price: ticked when the player has it, and with a lens when it is lacking and can be found on the map.
// A lacking good that something on the map makes names that item below the entry, and a tap on the name leads there;
// when nothing on the map makes it, the name is that of the shop's entry that does, and the tap opens the shop on it.
class ConsumableInfoPopupItem final : public BaseUiElement<ConsumableInfoPopupItemModel> {
  void OnShow() override;
  void OnHide() override;
  void ShowCount(int held, bool isLacking) const;
  void ShowMark(bool isLacking) const;
  Task<> ShowSource(bool isLacking);
  void NameSource(const std::string& itemUid);
  Task<> CreateTooltipPresenter();
  void OnLens();

  Ref<Image> _image;
  Ref<TextTarget> _count;
  GraphicMaterial _materialDefault;
  GraphicMaterial _materialRed;
  Ref<SceneObject> _lense;
  Ref<Image> _lenseImage;
  Ref<Sprite> _doneSprite;
  Ref<Sprite> _lenseSprite;
  Ref<Button> _lensButton;
  // Optional: where the template names the item that makes a lacking good.
  Ref<SceneObject> _source;
  Ref<TextTarget> _sourceName;
  Ref<Button> _sourceButton;
  Subscription _tooltip;
  bool _isShown = false;
  int _shows = 0;  // Tells a search begun for an earlier showing.

  STORED(ConsumableInfoPopupItem, BaseUiElement, _image, _count, _materialDefault, _materialRed, _lense, _lenseImage,
         _doneSprite, _lenseSprite, _lensButton, _source, _sourceName, _sourceButton);
};

}  // namespace Tidewell
