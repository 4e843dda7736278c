#pragma once

#include <optional>
#include <string>

#include "base/object/enum.h"

namespace Tidewell {

// How the event of a location was scheduled.
enum class EventHandlerType { Default, Calendar, CalendarSpecial, Individual };
ENUM_NAMES(EventHandlerType, Default, Calendar, CalendarSpecial, Individual);

// The stored texts. What has none counts as the default.
namespace EventHandlerTypeConverter {

EventHandlerType ToEnum(std::string_view text);
std::string ToString(std::optional<EventHandlerType> value);

}  // namespace EventHandlerTypeConverter

}  // namespace Tidewell
