#pragma once

#include <string>

#include "game/core/bus/base_message.h"
#include "game/events/schedule/events_schedule_state.h"

// The schedule of timed events.
namespace Tidewell::Message::Events {

struct Schedule : BaseMessage<Schedule> {
  std::string Id;
  EventsScheduleState State{};
};

}  // namespace Tidewell::Message::Events
