/*
 * Passes a tap on an emblem to the clan house over the message bus if anything is subscribed
 * there, and otherwise raises a flying line of text at the emblem.
 */
#include "game/social/clans/emblem_click.h"

#include <optional>

#include "game/core/bus/message_bus.h"
#include "game/social/clans/neighborhood_messages.h"
#include "game/ui/framework/element/ui_element_layer.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

void OpenClanOfEmblem(int64_t clanId, bool hideButtons, Vector3 at) {
  using Clicked = Message::Neighborhood::NeighborhoodEmblemClicked;
  // Only an entered clan house listens.
  if (MessageBus::Channel<Clicked>().HasSubscribers()) return Clicked::Publish(clanId, hideButtons);
  ShowUiFlyingTextCommand("clans.emblem.no_house", at, std::nullopt, UiElementLayer::PopupText).Execute().Forget();
}

}  // namespace Tidewell
