/*
 * Simulates a tap on a view by publishing the same click message that a real release leads to.
 */
#include "game/location/input/interaction/perform_click_command.h"

#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location_items/views/view.h"

namespace Tidewell {

Task<> PerformClickCommand::Execute(this PerformClickCommand self) {
  const auto object = self.View->GameObject();
  const auto listener = self.View->GetInputListener();
  // The target is lent only until Execute ends. Its BySelection is false, so InteractionController
  // counts this as a player's tap: a second one in a row on the same item becomes a double click.
  const PooledGameObjectClickTarget target(object->Position(), object,
                                           listener ? listener->VisualAppliance() : nullptr);
  Message::Input::Click::Publish(target.Target(), self.AllowClickOutsideScreen);
  co_return;
}

}  // namespace Tidewell
