#include "game/location_items/views/clickable_view.h"

#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location_items/views/renderer_controller.h"

namespace Tidewell {

REGISTER_STORED(ClickableView);

void ClickableView::OnEnable() {
  WhileEnabled(Message::Input::Click::Subscribe(this, [this](const Message::Input::Click& click) {
    const auto target = As<GameObjectClickTarget>(click.ClickTarget);
    if (target && target->GameObject == Owner() && AcceptsClick(click.AllowOutsideScreen)) RaiseClick();
  }));
}

bool ClickableView::AcceptsClick(bool allowOutsideScreen) const {
  const auto renderers = GetRendererController();
  if (!(allowOutsideScreen || renderers->Visible()) || renderers->VisibleAlpha() < 1) return false;
  const auto interaction = Session::Provider::TryGet<IInteractionProvider>();
  return interaction && !interaction->IsDragNow();
}

}  // namespace Tidewell
