#pragma once

#include "game/core/bus/base_message.h"

// Measurements of the device.
namespace Tidewell::Message::Device {

struct Fps : BaseMessage<Fps> { int MedianFps = 0; int AverageFps = 0; };

}  // namespace Tidewell::Message::Device
