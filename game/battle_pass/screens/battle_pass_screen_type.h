/*
 * Tells the rewards screen of the battle pass from its tasks screen.
 */
#pragma once

#include "base/object/enum.h"

namespace Tidewell {

enum class BattlePassScreenType { Rewards, Tasks };
ENUM_NAMES(BattlePassScreenType, Rewards, Tasks);

}  // namespace Tidewell
