#pragma once

#include <string>

#include "game/core/bus/base_message.h"

// Calls off the work that goes by a uid.
namespace Tidewell::Message::Core {

struct Cancellation : BaseMessage<Cancellation> { std::string Uid; };

}  // namespace Tidewell::Message::Core
