/*
 * Sets up the icon, click, tool, mark, caption and tooltip on creation. A later model update
 * redraws only the icon, falling back to the template's own sprite if the model has none.
 */
#include "game/ui/bubbles/tools/icon_bubble.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/economy/tools/tool_holder.h"
#include "game/location_items/pivots/pivot.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

REGISTER_STORED(IconBubble);

Ref<IPivot> IconBubble::PointerPivot() const { return _pointerPivot; }

Task<> IconBubble::OnCreateElement() {
  // Whether to listen is settled here, on creation; OnClick looks at the model's action again at
  // each tap.
  if (_button && Model()->OnClick) EngineEvents() += _button->OnClick.Subscribe(this, [this] { OnClick(); });
  if (_toolHolder) _toolHolder->SetToolType(Model()->ToolType);
  // Must come before ShowIcon, which may replace the sprite: read afterwards, it could be the
  // model's, and the template's would be lost.
  _templateSprite = _icon->GetSprite();
  ShowIcon();
  if (_stateImage) _stateImage->Owner()->SetActive(Model()->State);
  if (_captionText) {
    _captionText->Owner()->SetActive(!Model()->Caption.empty());
    _captionText->SetText(Model()->Caption);
  }
  if (!Model()->TooltipText.empty())
    EngineEvents() += ShowWhileHeld<InfoTooltipModel>(*this, [&](InfoTooltipModel& tooltip) {
      tooltip.DescriptionKey = [key = Model()->TooltipText] { return key; };
      tooltip.ShowArrows = true;
    });
  return BaseUiElement::OnCreateElement();
}

void IconBubble::ShowIcon() const {
  _icon->SetSprite(Model()->OverrideSprite ? Model()->OverrideSprite : _templateSprite);
}

}  // namespace Tidewell
