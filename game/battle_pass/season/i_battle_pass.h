#pragma once

#include "game/commerce/store/purchase_source.h"

namespace Tidewell {

// A season of the battle pass, whose premium track is bought for real money.
class IBattlePass : public virtual IPurchaseSource {};

}  // namespace Tidewell
