#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/services/i_service.h"
#include "game/events/schedule/events_schedule_data.h"

namespace Tidewell {

class EventLocationData;

// Where the game asks for the event locations that servers describe, and for the events schedule.
class IDownloadableLocationsService : public ServiceInterface<IDownloadableLocationsService> {
public:
  // All downloadable locations known now, in the order of their sources.
  virtual Task<std::vector<Ref<EventLocationData>>> RequestLocations() = 0;
  // None when the server could not be asked.
  virtual Task<std::optional<EventsScheduleData>> RequestEventsSchedule(std::string scheduleId) = 0;
};

}  // namespace Tidewell
