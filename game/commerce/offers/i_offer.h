#pragma once

#include "game/commerce/store/purchase_source.h"

namespace Tidewell {

// An offer of the offers server, bought for real money.
class IOffer : public virtual IPurchaseSource {};

}  // namespace Tidewell
