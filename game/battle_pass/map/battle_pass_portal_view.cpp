/*
 * Shows a tooltip over a portal's ring when it is tapped. The tap subscription lasts from
 * OnInitialize to OnRelease, and showing a tooltip first disposes the previous one, so at most one
 * is held.
 */
#include "game/battle_pass/map/battle_pass_portal_view.h"

#include "game/ui/tooltips/simple_tooltip.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {

void BattlePassPortalView::OnInitialize() {
  ClickableView::OnInitialize();
  _taps = ClickEvent().Subscribe(this, &BattlePassPortalView::ShowTooltip);
}

void BattlePassPortalView::OnRelease() {
  _taps.Reset();
  HideTooltip();
  ClickableView::OnRelease();
}

void BattlePassPortalView::ShowTooltip() {
  HideTooltip();
  const auto model = New<SimpleTooltipModel>();
  // Held weakly, so the tooltip's model does not keep the pivot alive; once it is gone the getter
  // returns null.
  model->GetPivot = [top = Weak<IPivot>(GetPivot(PivotType::Top))] { return Alive(top) ? top.Lock() : nullptr; };
  model->TitleKey = _titleKey;
  model->DescriptionKey = _descriptionKey;
  _tooltip = New<SimpleTooltipPresenter<SimpleTooltipModel>>(model);
  _tooltip->ShowTarget();
}

void BattlePassPortalView::HideTooltip() {
  // The field is cleared before Dispose, so a repeated call finds nothing to dispose.
  if (const auto tooltip = std::exchange(_tooltip, nullptr)) tooltip->Dispose();
}

REGISTER_STORED(BattlePassPortalView);

}  // namespace Tidewell
