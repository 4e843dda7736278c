#include "game/economy/consumables/configs/consumables_to_location_config.h"

namespace Tidewell {

REGISTER_STORED(ConsumablesToLocationConfig);

}  // namespace Tidewell
