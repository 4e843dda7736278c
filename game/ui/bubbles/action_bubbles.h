#pragma once

#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/pointers/pointer_overlap.h"
#include "game/ui/targets/graphic_material.h"

namespace Tidewell {

class Button;
class Image;
class ItemConsumableConfig;
class Pivot;
class Sprite;
class TextTarget;

// The icon of an obstacle's bubble, set and shown when there is a sprite and tinted white either way, and the count
// that the getter gives, or no text without one.
void ShowIconAndCount(Image& icon, TextTarget& count, const Ref<Sprite>& sprite,
                      const std::function<uint32_t()>& total);

class TailBubbleModel : public BaseUiElementModel {
public:
  std::function<Ref<Sprite>()> GetIcon;
  Tidewell::Action Action;
};

// An icon to tap, which follows the updates of its model. It stands where its item's hint arrow would point, so the
// arrow points at it instead, above it rather than hidden under it.
class TailBubble final : public BaseUiElement<TailBubbleModel>, public IPointerOverlap {
public:
  Ref<IPivot> PointerPivot() const override;

private:
  void OnShow() override;
  void OnModelUpdated() override;

  Ref<Image> _icon;
  Ref<Button> _button;
  Ref<Pivot> _pointerPivot;

  STORED(TailBubble, BaseUiElement, _icon, _button, _pointerPivot);
};

class DestroyableItemBubbleModel : public BaseUiElementModel {
public:
  Ref<Sprite> ConsumableIcon;
  std::function<uint32_t()> TotalConsumableCount;
  Action ClickAction;
};

// The price of clearing an obstacle.
class DestroyableItemBubble final : public BaseUiElement<DestroyableItemBubbleModel>, public IPointerOverlap {
public:
  Ref<IPivot> PointerPivot() const override;

private:
  Task<> OnCreateElement() override;

  Ref<TextTarget> _consumableCount;
  Ref<Image> _consumableIcon;
  Ref<Button> _bubbleButton;
  Ref<Pivot> _pointerPivot;

  STORED(DestroyableItemBubble, BaseUiElement, _consumableCount, _consumableIcon, _bubbleButton, _pointerPivot);
};

class FeedBubbleModel : public BaseUiElementModel {
public:
  struct Food {
    Ref<ItemConsumableConfig> Config;
    int Held = 0;
    int Required = 0;
  };

  std::function<Food()> Data;
  Action ClickAction;
};

// What a creature eats, and how much of it the player has.
class FeedBubble final : public BaseUiElement<FeedBubbleModel> {
  Task<> OnCreateElement() override;

  Ref<Image> _image;
  Ref<Button> _okButton;
  Ref<TextTarget> _counterText;
  GraphicMaterial _materialDefault;
  GraphicMaterial _materialRed;

  STORED(FeedBubble, BaseUiElement, _image, _okButton, _counterText, _materialDefault, _materialRed);
};

class ResidentBubbleModel : public BaseUiElementModel {
public:
  std::function<Ref<Sprite>()> Data;
  Action ClickAction;
};

// What a creature has to give.
class ResidentBubble final : public BaseUiElement<ResidentBubbleModel> {
  Task<> OnCreateElement() override;

  Ref<Image> _image;
  Ref<Button> _okButton;

  STORED(ResidentBubble, BaseUiElement, _image, _okButton);
};

}  // namespace Tidewell
