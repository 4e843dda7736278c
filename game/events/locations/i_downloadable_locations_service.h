#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/core/services/i_service.h"
#include "game/events/schedule/events_schedule_data.h"

namespace Tidewell {

class EventLocationData;

// Where the game asks for the event locations that the servers describe, and for the events schedule.
class IDownloadableLocationsService : public ServiceInterface<IDownloadableLocationsService> {
public:
  // Every source's locations, the first source's first; each call downloads again. A failing source fails it.
  virtual Task<std::vector<Ref<EventLocationData>>> RequestLocations() = 0;
  // None when the server could not be asked, after two attempts a second apart.
  virtual Task<std::optional<EventsScheduleData>> RequestEventsSchedule(std::string scheduleId) = 0;
};

}  // namespace Tidewell
