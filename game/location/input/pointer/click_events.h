#pragma once

#include "engine/canvas/pointer/pointer_event.h"

namespace Tidewell {

class UiClickTarget;

// A pointer event in the middle of the clicked element; at the origin when that is gone.
PointerEvent ToEventData(const UiClickTarget& target);

}  // namespace Tidewell
