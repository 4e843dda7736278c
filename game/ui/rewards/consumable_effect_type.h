#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// Which controller flies a reward to its counter.
enum class ConsumableEffectType { Default, DefaultDropDown, Overlay, OverlayDropDown };
ENUM_NAMES(ConsumableEffectType, Default, DefaultDropDown, Overlay, OverlayDropDown);

}  // namespace Tidewell
