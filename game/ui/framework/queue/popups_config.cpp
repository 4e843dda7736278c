#include "game/ui/framework/queue/popups_config.h"

namespace Tidewell {

REGISTER_STORED(IPopupsConfig);
REGISTER_STORED(PopupsConfig);

}  // namespace Tidewell
