#pragma once

#include "game/economy/tools/tool_type.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/pointers/pointer_overlap.h"

namespace Tidewell {

class Button;
class Image;
class Pivot;
class Sprite;
class ToolHolder;

struct IconBubbleModel final : BaseUiElementModel {
  Action OnClick;
  Tidewell::ToolType ToolType = ToolType::None;
  Ref<Sprite> OverrideSprite;
  bool State = false;       // Shows the mark.
  std::string TooltipText;  // A key; empty for no tooltip.
};

// One icon over an item, to be tapped or dragged as a tool. An arrow at its item points at the bubble instead, which
// would otherwise cover it, as the cafeteria's dish covers the roof that the quest's lens points at.
class IconBubble : public BaseUiElement<IconBubbleModel>, public IPointerOverlap {
public:
  Ref<IPivot> PointerPivot() const override;

protected:
  Task<> OnCreateElement() override;
  // What a tap on the icon does.
  void OnClick() const {
    if (Model()->OnClick) Model()->OnClick();
  }

private:
  void OnModelUpdated() override { ShowIcon(); }
  void ShowIcon() const;

  Ref<Button> _button;
  Ref<ToolHolder> _toolHolder;
  Ref<Image> _stateImage;
  Ref<Image> _icon;
  Ref<Pivot> _pointerPivot;
  Ref<Sprite> _templateSprite;  // Shown while the model has no sprite of its own.

  STORED(IconBubble, BaseUiElement, _button, _toolHolder, _stateImage, _icon, _pointerPivot);
};

}  // namespace Tidewell
