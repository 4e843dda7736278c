#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// How the placing of a shop item has ended.
enum class PlacingResult { Success, NotEnoughResources, NotEnoughSpace, CancelByUser };
ENUM_NAMES(PlacingResult, Success, NotEnoughResources, NotEnoughSpace, CancelByUser);

}  // namespace Tidewell
