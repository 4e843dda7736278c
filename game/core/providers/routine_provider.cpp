#include "game/core/providers/routine_provider.h"

namespace Tidewell {

REGISTER_STORED(RoutineProvider);

}  // namespace Tidewell
