/*
 * Shifts the clock's weekday, 0 for Sunday, by one, so Sunday goes as 1.
 */
#include "game/network/modifiers/specified_modifier.h"

#include "game/core/time/i_time_service.h"

namespace Tidewell {

SpecifiedModifier& SpecifiedModifier::WriteWeekDay(const ITimeService& time) {
  return Write("weekDay", time.CurrentTime().DayOfWeek() + 1);
}

}  // namespace Tidewell
