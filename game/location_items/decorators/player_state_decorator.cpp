/*
 * Shows the view and turns dragging off, leaving the decorated state alone; Exit turns dragging on
 * again, whatever it was before.
 */
#include "game/location_items/decorators/player_state_decorator.h"

#include "game/core/scene/renderer_controller.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location_items/views/view.h"

namespace Tidewell {

REGISTER_STORED(PlayerDefaultStateDecoratorConfig);

Task<> BasePlayerStateDecorator::Enter() {
  SetViewDraggable(false);
  View()->GetRendererController()->SetVisible(true);
  return {};
}

void BasePlayerStateDecorator::SetViewDraggable(bool isDraggable) const {
  // Does nothing without a view or a listener, so Exit may come when either is absent.
  if (const auto listener = View() ? View()->GetInputListener() : nullptr) listener->SetDraggable(isDraggable);
}

}  // namespace Tidewell
