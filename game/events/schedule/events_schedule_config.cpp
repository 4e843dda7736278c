/*
 * Registers the schedule config, whose accessors stand in the header.
 */
#include "game/events/schedule/events_schedule_config.h"

namespace Tidewell {

REGISTER_STORED(EventsScheduleConfig);

}  // namespace Tidewell
