/*
 * A bare signal, published when a first game's cups await a pick.
 */
#pragma once

#include "game/core/bus/base_message.h"

namespace Tidewell::Message::Other::Thimbles {

struct Play : BaseMessage<Play> {};

}  // namespace Tidewell::Message::Other::Thimbles
