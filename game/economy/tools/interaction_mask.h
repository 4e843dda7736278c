#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// How a dragged tool meets its target.
enum class InteractionMask { Hover = 1, Drop = 2 };
ENUM_NAMES(InteractionMask, Hover, Drop);
ENUM_FLAGS(InteractionMask);

}  // namespace Tidewell
