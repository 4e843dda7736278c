#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// What a beach customer has done.
enum class BeachEventType { Arrival, Away, DropReward };
ENUM_NAMES(BeachEventType, Arrival, Away, DropReward);

}  // namespace Tidewell
