#pragma once

#include "game/core/bus/base_message.h"

// The end of a location's logic.
namespace Tidewell::Message::LocationLogicProvider {

struct ReleaseUnderwaterLocationLogicProvider : BaseMessage<ReleaseUnderwaterLocationLogicProvider> {};

}  // namespace Tidewell::Message::LocationLogicProvider
