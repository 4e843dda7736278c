#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// What happened on the start screen.
enum class StartScreenEventType { Shown, StartClick, FacebookClick };
ENUM_NAMES(StartScreenEventType, Shown, StartClick, FacebookClick);

}  // namespace Tidewell
