#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// The screens of the battle pass.
enum class BattlePassScreenType { Rewards, Tasks };
ENUM_NAMES(BattlePassScreenType, Rewards, Tasks);

}  // namespace Tidewell
