#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// How far a scheduled event has come.
enum class EventsScheduleState { Idle, Created, Started, Closed };
ENUM_NAMES(EventsScheduleState, Idle, Created, Started, Closed);

}  // namespace Tidewell
