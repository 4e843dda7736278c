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
class TextTarget;
class ToolHolder;

struct IconBubbleModel final : BaseUiElementModel {
  Action OnClick;
  Tidewell::ToolType ToolType = ToolType::None;
  Ref<Sprite> OverrideSprite;
  bool State = false;       // Shows the mark.
  std::string TooltipText;  // A key; empty for no tooltip.
  std::string Caption;      // A ready text under the icon, as what a tap on it gives; empty for none.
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
  Ref<TextTarget> _captionText;  // Where the template has room for the model's caption.
  Ref<Sprite> _templateSprite;   // Shown while the model has no sprite of its own.

  STORED(IconBubble, BaseUiElement, _button, _toolHolder, _stateImage, _icon, _pointerPivot, _captionText);
};

}  // namespace Tidewell
