#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// What happened to a production.
enum class ProductionEventType { Start, Finished, Taken, SpeedUp };
ENUM_NAMES(ProductionEventType, Start, Finished, Taken, SpeedUp);

}  // namespace Tidewell
