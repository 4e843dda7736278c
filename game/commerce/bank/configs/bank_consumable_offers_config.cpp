#include "game/commerce/bank/configs/bank_consumable_offers_config.h"

#include "engine/render/sprite.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

REGISTER_STORED(BankConsumableOffer);
REGISTER_STORED(ConsumableTradingInfo);
REGISTER_STORED(BankConsumableOffersConfig);

}  // namespace Tidewell
