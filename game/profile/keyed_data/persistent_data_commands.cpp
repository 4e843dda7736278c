/*
 * Publishes the update message here, which keeps the message header out of the templates.
 */
#include "game/profile/keyed_data/persistent_data_commands.h"

#include "game/core/messages/other_messages.h"

namespace Tidewell {

void Detail::AnnouncePersistentData() { Message::Other::PersistentDataUpdated::Publish(); }

}  // namespace Tidewell
