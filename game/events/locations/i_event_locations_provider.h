#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/providers/i_provider.h"
#include "game/location/lifecycle/location_load_data.h"

namespace Tidewell {

class EventLocationData;
class IEventLocationDescriptionConfig;
class ILocationLoadingHandler;
class ILocationModule;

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

  // The running location modules, in the order they were made.
  virtual const std::vector<Ref<ILocationModule>>& Locations() const = 0;
  // Makes, or makes again, the module of one location and starts it; null when none is due.
  virtual Task<Ref<ILocationModule>> StartEventLocation(Ref<EventLocationData> data) = 0;
  // Null when the location has none.
  virtual Task<Ref<IEventLocationDescriptionConfig>> GetLocationDescriptionConfig(std::string locationUid) = 0;

  // One location loads at a time: a second request while one runs gets (false, null).
  virtual std::pair<bool, Ref<ILocationLoadingHandler>> StartLoadLocation(Tidewell::LocationLoadData data) = 0;
  // The load that runs; null when none does.
  virtual Ref<ILocationLoadingHandler> ActiveLocationLoading() const = 0;
};

}  // namespace Tidewell
