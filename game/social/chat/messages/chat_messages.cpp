/*
 * Caps a help request's helpers at its target (7 helpers with a target of 5 count as 5) and logs
 * placeholder messages.
 */
#include "game/social/chat/messages/chat_messages.h"

#include <algorithm>

#include "game/core/log/log.h"

namespace Tidewell {

int32_t ConsumableRequestMessage::HelpersCount() const {
  return std::min(static_cast<int32_t>(Helpers.size()), TargetAmount);
}

NotImplementedMessage::NotImplementedMessage() { Log::Error("Message is not implemented"); }

}  // namespace Tidewell
