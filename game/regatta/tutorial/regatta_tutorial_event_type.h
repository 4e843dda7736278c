#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// The steps of the regatta tutorial that are reported.
enum class RegattaTutorialEventType { SeasonShopClick, NbOpen, RegattaOpen, ButtonGo };
ENUM_NAMES(RegattaTutorialEventType, SeasonShopClick, NbOpen, RegattaOpen, ButtonGo);

}  // namespace Tidewell
