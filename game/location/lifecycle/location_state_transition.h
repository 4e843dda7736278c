#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// What is happening to a location.
enum class LocationStateTransition { Enter, Exit, Load };
ENUM_NAMES(LocationStateTransition, Enter, Exit, Load);

}  // namespace Tidewell
