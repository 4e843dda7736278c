/*
 * Lists the mine's tool types, in the same order as their names.
 */
#pragma once

#include "base/object/enum.h"

namespace Tidewell {

enum class MineToolType { Pickaxe, SmallDynamite, BigDynamite, Powder };
ENUM_NAMES(MineToolType, Pickaxe, SmallDynamite, BigDynamite, Powder);

}  // namespace Tidewell
