/*
 * Fills the bubble from its model when it is shown: the click, the icon, the count, the tool
 * holder and the tooltip. The count is written just this once, so a change in what the player
 * holds does not redraw it here.
 */
#include "game/ui/bubbles/tools/destroyable_bubble.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/tools/tool_holder.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/info_tooltip.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

REGISTER_STORED(DestroyableBubble);

void DestroyableBubble::OnShow() {
  if (Model()->DestroyAction) EngineEvents() += _button->OnClick.Subscribe(this, [this] { Model()->DestroyAction(); });
  _consumableIcon->SetColor(Color::White());
  _consumableIcon->SetSprite(Model()->ConsumableIcon);
  ShowCount();

  const std::string& uid = Model()->ConsumableConfig->Uid();
  // The tool holder is optional; without one the bubble still has its button.
  if (_toolHolder) {
    _toolHolder->SetConsumableConfig(Model()->ConsumableConfig);
    _toolHolder->SetToolType(ToolType::Consumable);
    _toolHolder->AddMark(uid);
  }

  namespace Masks = Global::Localization::Masks;
  EngineEvents() += ShowWhileHeld<InfoTooltipModel>(*this, [&](InfoTooltipModel& tooltip) {
    tooltip.TargetRectTransform = _consumableIcon->GetRect();
    // The key is built now and owned by the function, which may be called long after OnShow and
    // its `uid` reference are gone.
    tooltip.DescriptionKey = [key = Masks::GetKey(Masks::ACTION_TOOLTIP, uid)] { return key; };
    tooltip.ShowArrows = true;
  });
}

void DestroyableBubble::ShowCount() {
  const int needed = Model()->TotalConsumableCount;
  // Returns before the model is asked what is held, and leaves the text's colour as it was.
  if (_onlyConsumableCount) return _consumableCount->SetText(LocalizationUtility::ToGroupedString(needed));

  const int held = Model()->GetCurrentConsumableCount();
  _consumableCount->SetText(LocalizationUtility::ToGroupedFraction(held, needed));
  // Holding 2 of 5 turns the text red; 5 of 5 is enough and makes it white.
  _consumableCount->SetColor(held < needed ? Color{1, 0.42f, 0.36f, 1} : Color::White());
}

}  // namespace Tidewell
