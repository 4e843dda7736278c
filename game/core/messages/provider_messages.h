#pragma once

#include <string>

#include "game/core/bus/base_message.h"

// The release of providers.
namespace Tidewell::Message::Provider {

namespace Trigger {
struct Release : BaseMessage<Release> { std::string TriggerName; };
}  // namespace Trigger

}  // namespace Tidewell::Message::Provider
