/*
 * Shows the name and origin of goods in a tooltip placed beside its target. Texts and position are
 * set at once, while the sell button waits for its conditions to be checked. The first set of
 * conditions decides whether the button is seen, the second whether a press does anything.
 */
#include "game/economy/storage/popups/storage_tooltip.h"

#include "engine/canvas/controls/button.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/narrative/nodes/condition_checks.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_utility.h"
#include "game/ui/widgets/images/grayscale_effect.h"

namespace Tidewell {

REGISTER_STORED(StorageTooltip);

void StorageTooltip::OnShow() {
  _titleText->SetLocalizationKey(Model()->Title);
  _descriptionText->SetLocalizationKey(Model()->Description);
  if (_debugUidText) _debugUidText->SetText(CheatUtility::IsCheatEnabled() ? Model()->Uid : "");
  UpdateSellButton().Forget();
  // Kept as an action because the same placement runs now and again whenever the screen changes.
  const Action place = Bind(this, [this] { PlaceBeside(*this, Model()->TargetRectTransform, _offset); });
  place();
  EngineEvents() += PlaceAgainOnScreenChanges(place);
}

Task<> StorageTooltip::UpdateSellButton() {
  const bool isShown = co_await ConditionExtensions::Check(_visibilityConditions, false).WithToken(Lifetime());
  _sellButton->Owner()->SetActive(isShown);
  if (!isShown) co_return;
  // A click handler is added just when the active conditions hold; otherwise the button stays
  // visible with the effect on and gets no handler.
  if (co_await ConditionExtensions::Check(_activeConditions, false).WithToken(Lifetime()))
    EngineEvents() += _sellButton->OnClick.Subscribe([] { return HideLastPopupCommand().Execute(); });
  else
    _effect->Show();
}

}  // namespace Tidewell
