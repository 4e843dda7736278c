/*
 * Turns a tap from the map into the click event if the view accepts it at that moment.
 */
#include "game/location_items/views/clickable_view.h"

#include "game/core/scene/renderer_controller.h"
#include "game/core/session/session.h"
#include "game/location/input/interaction/i_interaction_provider.h"

namespace Tidewell {

REGISTER_STORED(ClickableView);

void ClickableView::OnMapClick(bool allowOutsideScreen) {
  if (AcceptsClick(allowOutsideScreen)) RaiseClick();
}

bool ClickableView::AcceptsClick(bool allowOutsideScreen) const {
  const auto renderers = GetRendererController();
  // `allowOutsideScreen` waives only the Visible test; a view at alpha 0.9 refuses either way.
  // Without an interaction provider the click is refused too.
  if (!(allowOutsideScreen || renderers->Visible()) || renderers->VisibleAlpha() < 1) return false;
  const auto interaction = Session::Provider::TryGet<IInteractionProvider>();
  return interaction && !interaction->IsDragNow();
}

}  // namespace Tidewell
