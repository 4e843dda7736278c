#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// The two kinds of ad.
enum class AdType { Rewarded = 1, Interstitial = 2 };
ENUM_NAMES(AdType, Rewarded, Interstitial);

}  // namespace Tidewell
