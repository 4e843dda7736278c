#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// Why a temporary booster has ended.
enum class TemporaryBoosterEndReason { RunOut };
ENUM_NAMES(TemporaryBoosterEndReason, RunOut);

}  // namespace Tidewell
