#include "game/location_items/auto_items/auto_items_config.h"

#include "game/location_items/configs/location_item_config.h"

namespace Tidewell {

REGISTER_STORED(AutoItemsConfig);

}  // namespace Tidewell
