#pragma once

#include <string>
#include <string_view>

#include "game/events/schedule/events_schedule_state.h"

namespace Tidewell {

enum class EventsScheduleType { Individual, IndividualAuto };

// The texts under which the player's state keeps a schedule's type and state. An unknown one reads as the first value.
struct EventScheduleTypeConverter {
  static EventsScheduleType ToEnum(std::string_view text);
  static std::string_view ToString(EventsScheduleType type);
};

EventsScheduleState ConvertToScheduleState(std::string_view text);
// A value outside the enumeration is written as its number.
std::string ConvertToString(EventsScheduleState state);

}  // namespace Tidewell
