#pragma once

#include <string>

#include "base/time/date_time.h"
#include "game/core/bus/base_message.h"

// A voyage's steps as the analytics hear them.
namespace Tidewell::Message::Other {

struct ExpeditionEvent : BaseMessage<ExpeditionEvent> {
  std::string Type;
  DateTime Time;
};

}  // namespace Tidewell::Message::Other
