#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// The insects that can be kept.
enum class InsectType { Bee, Bombyx };
ENUM_NAMES(InsectType, Bee, Bombyx);

}  // namespace Tidewell
