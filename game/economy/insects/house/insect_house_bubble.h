#pragma once

#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class ButtonTarget;
class GrayscaleEffect;
class Image;
class Sprite;
class TextTarget;

struct InsectHouseBubbleModel final : BaseUiElementModel {
  int MaxAnimals = 0;
  std::function<int()> CurrentAnimalsCountFunc;
  std::function<bool()> CollectAvailable;
  Action CollectAction;
  Action AddAction;
  Ref<Sprite> AnimalSlot;
  Ref<Sprite> CollectSlot;
  std::string InsectName;  // A key.
  std::function<int()> GetInsectCost;
};

// The two tools of an insect house: one more insect, and what collects. Which can be dragged is settled when it opens.
class InsectHouseBubble final : public BaseUiElement<InsectHouseBubbleModel> {
public:
  void OnCollect();

private:
  Task<> OnCreateElement() override;
  void SetupTooltip();
  void SetupBuyTool();
  void SetupCollectTool();
  void OnAddAnimal();
  void Refresh();
  bool CanBuy() const { return Model()->CurrentAnimalsCountFunc() < Model()->MaxAnimals; }
  bool CanCollect() const { return Model()->CollectAvailable && Model()->CollectAvailable(); }

  Ref<TextTarget> _animalCount;
  Ref<ButtonTarget> _buttonTarget;
  Ref<GrayscaleEffect> _collectSlotEffect;
  Ref<Image> _animalSlot;  // Each of the two lies on or below a ToolHolder.
  Ref<Image> _collectSlot;
  Ref<TextTarget> _insectPrice;  // What a tap on the insect costs, shown before it is paid.
  Ref<SceneObject> _insectPriceTag;

  STORED(InsectHouseBubble, BaseUiElement, _animalCount, _buttonTarget, _collectSlotEffect, _animalSlot, _collectSlot,
         _insectPrice, _insectPriceTag);
};

}  // namespace Tidewell
