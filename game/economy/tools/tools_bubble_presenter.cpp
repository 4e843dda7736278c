/*
 * Adds to the base bubble's listening a hide on each applied tool, and marks the model, when there
 * is one, as holding tools.
 */
#include "game/economy/tools/tools_bubble_presenter.h"

#include "game/location_items/item/location_item_messages.h"

namespace Tidewell {

void ToolsBubblePresenter::ListenWhileShown(Subscriptions& listening) {
  BaseBubblePresenter::ListenWhileShown(listening);
  if (const auto model = Model()) model->HoldsTools = true;
  listening += Message::LocationItem::ToolApplied::Subscribe(this, &ToolsBubblePresenter::HideTarget);
}

}  // namespace Tidewell
