#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "game/core/providers/i_provider.h"
#include "game/events/schedule/events_schedule_data.h"
#include "game/location/loading/location_load_data.h"

namespace Tidewell {

class EventLocationData;
class IEventLocationDescriptionConfig;
class IEventsScheduleConfig;
class ILocationLoadingHandler;
class ILocationModule;
class ILocationsConfig;

// Keeps one module running for every event location that is due, moves the player's events schedule on, and loads
// locations, one at a time.
class IEventLocationsProvider : public LogicProviderInterface<IEventLocationsProvider> {
public:
  // In the order in which they were added.
  virtual const std::vector<Ref<ILocationModule>>& Locations() const = 0;
  // The load in progress, or null.
  virtual Ref<ILocationLoadingHandler> ActiveLocationLoading() const = 0;
  // Null until the provider has loaded them.
  virtual Ref<IEventsScheduleConfig> EventScheduleConfig() const = 0;
  virtual Ref<ILocationsConfig> LocationsConfig() const = 0;
  // None until the server has answered at start-up.
  virtual const std::optional<Tidewell::EventsScheduleData>& EventsScheduleData() const = 0;

  // Starts that location afresh, and answers its module, or null when it gets none.
  virtual Task<Ref<ILocationModule>> StartEventLocation(Ref<EventLocationData> data) = 0;
  // False, with no handler, while another load runs.
  virtual std::pair<bool, Ref<ILocationLoadingHandler>> StartLoadLocation(Tidewell::LocationLoadData data) = 0;
  virtual Task<> RemovePlayerFromCompetitionRooms() = 0;
  // Null for a uid that the events configuration does not list, or whose config cannot be loaded.
  virtual Task<Ref<IEventLocationDescriptionConfig>> GetLocationDescriptionConfig(std::string locationUid) = 0;
  virtual void CompleteEventsSchedule() = 0;

  template <class T>
  Task<Ref<T>> GetLocationDescriptionConfig(std::string locationUid) {
    co_return As<T>(co_await GetLocationDescriptionConfig(std::move(locationUid)));
  }
};

}  // namespace Tidewell
