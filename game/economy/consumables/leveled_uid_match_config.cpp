#include "game/economy/consumables/leveled_uid_match_config.h"

namespace Tidewell {

REGISTER_STORED(LeveledUidMatchConfig);

}  // namespace Tidewell
