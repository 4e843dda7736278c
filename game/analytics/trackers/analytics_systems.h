#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// The trackers that an event goes to.
enum class AnalyticsSystems { Facebook = 1, KWA = 2, AppsFlyerDepricated = 4, FireBase = 8, Adjust = 16, All = 27 };
ENUM_NAMES(AnalyticsSystems, Facebook, KWA, AppsFlyerDepricated, FireBase, Adjust, All);
ENUM_FLAGS(AnalyticsSystems);

}  // namespace Tidewell
