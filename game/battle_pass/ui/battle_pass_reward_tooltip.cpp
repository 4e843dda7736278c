/*
 * Fills a tooltip with the texts of a reward and places it beside the tile it belongs to.
 */
#include "game/battle_pass/ui/battle_pass_reward_tooltip.h"

#include "engine/canvas/canvas.h"
#include "engine/render/camera.h"
#include "engine/scene/rect_transform.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

REGISTER_STORED(BattlePassRewardTooltip);

Task<> BattlePassRewardTooltip::OnCreateElement() {
  const auto canvas = Canvas::Of(*Owner());
  _camera = canvas ? canvas->RootCanvas()->WorldCamera() : nullptr;
  _targetRectTransform = Model()->TargetRectTransform;
  if (_titleText) _titleText->SetLocalizationKey(Model()->Title);
  if (_descriptionText) _descriptionText->SetLocalizationKey(Model()->Description);
  // Placed after the texts are set, since their length can change the size the alignment works
  // with.
  UpdateWorldPosition();
  return BaseUiElement::OnCreateElement();
}

void BattlePassRewardTooltip::UpdateWorldPosition() {
  // Once the tile is destroyed the tooltip stays where it was.
  if (!Alive(_targetRectTransform)) return;
  // Brings pending layout up to date, so that the alignment does not measure stale rects.
  Canvas::ForceUpdateCanvases();
  if (const auto place =
          TooltipUtility::TryGetAlignedWorldPosition({GetRect(), _targetRectTransform, _camera, _offset}))
    Owner()->SetPosition(*place);
}

}  // namespace Tidewell
