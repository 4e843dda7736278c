#pragma once

#include <string>

#include "game/core/bus/base_message.h"

// What the attribution SDK reports.
namespace Tidewell::Message::Attribution {

struct AdidReceived : BaseMessage<AdidReceived> {
  std::string AttributionId;
};
struct AttributionReceived : BaseMessage<AttributionReceived> {
  std::string Refferer;
};

}  // namespace Tidewell::Message::Attribution
