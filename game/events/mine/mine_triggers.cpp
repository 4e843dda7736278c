/*
 * Turns each ore message into a raise of the trigger, with the amount readable through Value only
 * while Raise runs.
 */
#include "game/events/mine/mine_triggers.h"

#include "game/core/messages/other_messages.h"

namespace Tidewell {

void MineCollectOreTrigger::OnInitialize() {
  _disposable =
      Message::Other::MineCollectOreEvent::Subscribe(this, [this](const Message::Other::MineCollectOreEvent& message) {
        _amount = message.Amount;
        Raise();
        _amount = 0;
      });
}

REGISTER_STORED(MineCollectOreTrigger);

}  // namespace Tidewell
