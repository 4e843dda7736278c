#pragma once

#include <string>

#include "game/core/bus/base_message.h"

// The player's answer about tracking.
namespace Tidewell::Message::Session {

struct IDFA : BaseMessage<IDFA> { std::string SubType; };

}  // namespace Tidewell::Message::Session
