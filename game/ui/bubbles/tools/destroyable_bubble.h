/*
 * Pairs a model of plain values and callbacks with the bubble that reads them when it is shown.
 */
#pragma once

#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class Button;
class IConsumableConfig;
class Image;
class Sprite;
class TextTarget;
class ToolHolder;

struct DestroyableBubbleModel final : BaseUiElementModel {
  // May be absent: the button then gets no handler.
  Action DestroyAction;
  Ref<Sprite> ConsumableIcon;
  int TotalConsumableCount = 0;
  // Must be set, since OnShow reads its Uid without a check.
  Ref<IConsumableConfig> ConsumableConfig;
  // Called only when the bubble shows held against needed, so it must be set unless
  // `_onlyConsumableCount` is true.
  std::function<int()> GetCurrentConsumableCount;
};

// The tool that removes an obstacle, with how many are held and how many needed.
class DestroyableBubble final : public BaseUiElement<DestroyableBubbleModel> {
  void OnShow() override;
  void ShowCount();

  Ref<TextTarget> _consumableCount;
  Ref<Image> _consumableIcon;
  bool _onlyConsumableCount = false;
  // May be null.
  Ref<ToolHolder> _toolHolder;
  Ref<Button> _button;

  STORED(DestroyableBubble, BaseUiElement, _consumableCount, _consumableIcon, _onlyConsumableCount, _toolHolder,
         _button);
};

}  // namespace Tidewell
