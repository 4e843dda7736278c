#pragma once

#include <string>

#include "game/core/bus/base_message.h"

// Raised by animation states.
namespace Tidewell::Message::Animation {

struct Event : BaseMessage<Event> { std::string Uid; std::string Value; };

}  // namespace Tidewell::Message::Animation
