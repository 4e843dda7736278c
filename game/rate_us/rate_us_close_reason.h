#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// How the rating popup was closed.
enum class RateUsCloseReason { Five, OneFour, Tap, ClickOut };
ENUM_NAMES(RateUsCloseReason, Five, OneFour, Tap, ClickOut);

}  // namespace Tidewell
