#pragma once

#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/pointers/pointer_overlap.h"

namespace Tidewell {

class Button;
class Image;
class Pivot;
class Sprite;

class ClickableBubbleModel : public BaseUiElementModel {
public:
  Action OnClick;
  std::function<void(Ref<Tidewell::Pivot>)> OnPivotAdded;
  std::function<void(Ref<Tidewell::Pivot>)> OnPivotRemoved;
  std::function<Ref<Sprite>()> Icon;  // Without one, the template's icon stays.
};

class ClickableBubbleWithCheckmarkModel : public ClickableBubbleModel {
public:
  bool ShowCheckmark = false;
  std::optional<std::vector<ConsumableInfo>> Consumables;
};

// The same, drawn with the first good that it asks for as its icon.
class FeedAnimalBubbleModel final : public ClickableBubbleWithCheckmarkModel {};

// A bubble that is one button with an icon.
class ClickableBubbleCore : public BaseUiElement<ClickableBubbleModel>, public IPointerOverlap {
public:
  Ref<IPivot> PointerPivot() const final;

protected:
  // An override calls these too.
  void OnShow() override;
  void OnHide() override;

private:
  void OnClick();

  Ref<Button> _button;
  Ref<Image> _iconImage;
  Ref<Pivot> _pointerPivot;
  Subscription _clicks;

  STORED(ClickableBubbleCore, BaseUiElement, _button, _iconImage, _pointerPivot);
};

// The same with a tick, which shows while the player has all that the action needs.
class CheckmarkBubbleCore : public ClickableBubbleCore {
protected:
  void OnShow() override;
  void OnHide() override;

  // Null when nothing is needed.
  Ref<ItemConsumableConfig> FirstConsumable() const;

private:
  void RefreshCheckMark();

  Ref<Image> _checkmarkImage;
  Subscription _consumableUpdates;

  STORED(CheckmarkBubbleCore, ClickableBubbleCore, _checkmarkImage);
};

template <class TModel>
class ClickableBubble : public ClickableBubbleCore {
public:
  Ref<TModel> Model() const { return Cast<TModel>(BaseModel()); }
};

template <class TModel>
class ClickableBubbleWithCheckmark : public CheckmarkBubbleCore {
public:
  Ref<TModel> Model() const { return Cast<TModel>(BaseModel()); }
};

}  // namespace Tidewell
