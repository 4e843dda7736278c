#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/providers/i_provider.h"

namespace Tidewell {

// One event of the schedule.
struct EventScheduleData {
  std::string Id;
};

// The events of the current schedule, in its order.
struct EventsScheduleData {
  std::vector<EventScheduleData> Events;
};

// The event locations and their schedule.
class IEventLocationsProvider : public LogicProviderInterface<IEventLocationsProvider> {
public:
  // None while there is no schedule.
  virtual const std::optional<Tidewell::EventsScheduleData>& EventsScheduleData() const = 0;
};

}  // namespace Tidewell
