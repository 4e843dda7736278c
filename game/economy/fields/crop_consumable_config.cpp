#include "game/economy/fields/crop_consumable_config.h"

namespace Tidewell {

REGISTER_STORED(CropConsumableConfig);

}  // namespace Tidewell
