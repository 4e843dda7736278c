#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// What a conditional action is told to do.
enum class ConditionActionEventType { Pause, Stop, Restart };
ENUM_NAMES(ConditionActionEventType, Pause, Stop, Restart);

}  // namespace Tidewell
