#pragma once

#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_state.h"

namespace Tidewell {

class EventLocationData;
class IEventLocationDescriptionConfig;
class ILocationLogicProvider;
class ILocationModule;
class ILocationsModel;

// Where the player is, from anywhere in the game. A missing service or provider gives null, false or nothing.
namespace LocationUtility {

Ref<ILocationService> Service();
Ref<ILocationLogicProvider> GetCurrentLocationLogic();
std::optional<LocationType> GetCurrentLocationType();
bool IsInTown();

// Nothing for a location that this build does not know; the list leaves those out.
std::optional<LocationData> GetLocationData(const Ref<ILocationModel>& model);
std::vector<LocationData> GetLocationsData(const std::vector<Ref<ILocationModel>>& models);

// Whether an event or an expedition is still open.
bool IsAnyLocationAvailable(const std::vector<LocationData>& locations);

// The last to start of all running locations and the waiting ones of that type; empty when there is none.
std::string GetLastStartedLocationUid(const std::vector<LocationData>& locations, LocationType type);

// A blank uid or id matches any.
Ref<ILocationModel> TryGet(const ILocationsModel& locations, const std::string& locationUid,
                           const std::string& locationId);

// Takes a location out of the profile, with its items and goods.
void Remove(ILocationsModel& locations, const std::string& eventUid);

// Leaves nothing of one run: the record is cleared, and an event's own quests go with it but for those whose state
// outlives a run.
void ClearCompletely(const Ref<ILocationModel>& model);

// The running module of the location on screen, or null.
Ref<ILocationModule> GetCurrentLocation();

// A run that the game makes for itself: from an hour ago to a year from now.
Ref<EventLocationData> CreateEventLocationData(const Ref<IEventLocationDescriptionConfig>& config, bool isLocal);
// The run that the saved location holds.
Ref<EventLocationData> CreateEventLocationData(const Ref<IEventLocationDescriptionConfig>& config,
                                               const Ref<ILocationModel>& model);
// A location of no event: starting and ending now.
Ref<EventLocationData> CreateLocationData(const Ref<IEventLocationDescriptionConfig>& config);

}  // namespace LocationUtility

constexpr bool IsCompleted(LocationState state) {
  return state == LocationState::Completed || state == LocationState::Closed;
}

}  // namespace Tidewell
